#pragma once
// 登录窗口的两个固定值，作为设置（环境变量，否则程序旁 korviback.ini，否则缺省值）：
//   初始密码：设置窗口里没有输入密码时给新员工的密码（KORVI_INITIAL_PASSWORD，[staff] initial_password，
//     没有缺省值：没设定时为空，设置窗口就要求输入新员工的密码）；
//   演示工号：离开工号框时若是它且密码仍为初始密码，自动填上密码（KORVI_DEMO_STAFF，[staff] demo_number，缺省 DEMO）。
#include <QString>

QString initial_password();
QString demo_staff_number();     // 大写
