#pragma once
// 前台的编号更改：文件的 [更改记录表] 里某一类（商品、仓库、客户、供应商）的行按 id 次序，
// 把主库各表与各结帐月的月结存表里的原编号改成新编号，然后删掉文件里这一类的行。
// 每步在自己的一层事务里（嵌在调用方的事务里）：全部做完或一样不做；自己是最外层时主库先于文件提交。
// 编号都作绑定参数；改不了的行（新编号与唯一键冲突等）让这一步失败，DaoError 抛给调用方，由它回滚。
// 调用次序：chg_spbh、chg_khbh、chg_gysbh、chg_ckbh。
#include <QString>

void chg_spbh(const QString& path);
void chg_khbh(const QString& path);
void chg_gysbh(const QString& path);
void chg_ckbh(const QString& path);
