#pragma once
// 临时表_已预组装数 的私有替身：每次使用一张自己的 TEMP 表（只在本程序的连接里可见），
// 列与共享表相同。别的工作站、别的窗口都看不到它，也不会清空它；对象销毁时删表。
// 持有一个主库句柄，使连接（和 TEMP 表）在使用期间一直在。
#include "platform/dao/dao.h"
#include <QString>

class ScratchTable {
public:
    ScratchTable();                  // 打开主库，建一张空表；出错时抛 DaoError
    ~ScratchTable();
    ScratchTable(const ScratchTable&) = delete;
    ScratchTable& operator=(const ScratchTable&) = delete;

    const QString& name() const { return name_; }      // 形如 temp.[临时表_已预组装数_3]，可直接写进 SQL
    dao::Database& db() { return db_; }
    void clear();

private:
    dao::Database db_;
    QString name_;
};
