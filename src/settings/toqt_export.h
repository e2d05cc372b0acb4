#pragma once
// 网络设置与给前台的基础数据文件（设置窗口的网络设置页与“恢复前台的基本信息”一行）。
// 基础数据文件 korvi+软件编号+.mdb 在程序文件夹里用模板做好、填好（make_qt_jcsj），再复制到指定的
// 文件夹（本地），或打包成 korvi+软件编号+.arj 传到 FTP 服务器（远程）。任何一步失败都显示原因并停下，
// 不报告成功；做了一半的工作文件删掉。
#include <QString>

// 软件编号：三个字母或数字
bool valid_software_number(const QString& number);
// 端口框的文字：开头的数（可带小数，四舍五入）；没有时 0
int port_of(const QString& text);

// 本地：folder 是存放路径框的文字（去掉结尾的分隔符后写回），dataFolder 是主数据库的文件夹。成功时为真
bool export_qt_jcsj_local(QString& folder, const QString& dataFolder, const QString& gh);
// 远程：打包上传。成功时为真
bool send_qt_jcsj(const QString& gh);
