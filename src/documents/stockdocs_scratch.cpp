/*
 * Gives each object a TEMP table of its own, created in the constructor, emptied by clear and
 * dropped in the destructor.
 */
#include "documents/stockdocs_scratch.h"
#include "data/db.h"

ScratchTable::ScratchTable() : db_(openMain())
{
    // Counted across all objects, so two that live together get different names.
    static int serial = 0;
    name_ = QStringLiteral("temp.[临时表_已预组装数_%1]").arg(++serial);
    db_.execute(QStringLiteral("CREATE TEMP TABLE %1 ([商品编号] TEXT COLLATE NOCASE, [已预组装数] REAL, "
                               "[合计组装数] REAL, [欠缺数] REAL, [组装] REAL, [单据编号] REAL)").arg(name_));
}

ScratchTable::~ScratchTable()
{
    try {
        db_.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(name_));
    } catch (const dao::DaoError&) {
        // 连接关闭时 TEMP 表自己消失
    }
}

void ScratchTable::clear()
{
    db_.execute(QStringLiteral("DELETE FROM %1").arg(name_));
}
