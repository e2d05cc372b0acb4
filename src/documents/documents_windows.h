#pragma once
#include <QString>
// 单据窗口在窗口登记里的名字：批发单 frmpf、进货单 frmjh、转仓单 frmzcd（各只有一个，再打开时换成新的单据）。
void register_documents_windows();

// 别的窗口看一张单据：载入窗口、msf_load(编号)、复制工号（给了 gh 时用它，否则主窗口的）、锁住表头各框、
// 显示并前置（批发单显示时再按当前员工的权限放开业务员框与存盘钮）
void show_pfd(long pfdbh, const QString& gh = {});
void show_jhd(long jhdbh, const QString& gh = {});
void show_zcd(long zcdbh);
