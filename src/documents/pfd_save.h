/*
 * Input and result types for correcting the salesman and line prices of a stored document. The
 * caller fills a PfdCorrection, passes it to save_pfd_correction, and may use the returned amounts
 * only when the result is Saved.
 */
#pragma once
// 批发单的修改（业务员与单价）存盘：一个事务，按行的 id 写改过单价的行与它在库存动态表里的行，
// 业务员商品记录按表里的各行重写；单据的合计金额、应收款与客户的总金额按这些行金额的变化（增量）动，
// 作废的单据不动客户的总金额。金额与数量在事务里从表里读，不用窗口显示的合计。
#include "common/months.h"
#include "documents/trade_doc.h"
#include "platform/dao/money.h"
#include <QString>
#include <vector>

struct PfdPriceEdit {
    qint64 id = 0;              // [批发明细表].id
    dao::Money price;           // 新单价（键入的值）
};

struct PfdCorrection {
    long pfdbh = 0;
    QString ywybh;              // 业务员编号，空：单据没有业务员
    // May be empty: then only the salesman is saved.
    std::vector<PfdPriceEdit> prices;   // 改过单价的行
    QString ywymc;              // 键入的业务员名称：存盘时在事务里按表里现在的名称再认一次编号
};

enum class PfdSaveResult { Saved, NoRight, ClosedMonth, Failed };

// 先查当前工号有没有“超级用户”（找不到工号也不能存），再在事务里查单据日期不在已结帐的月份里，
// 然后写；出错时整个回滚并按约定显示消息。存好时 stored 得到单据存下的四个金额（按显示的符号）。
// 键入的业务员名称已没有业务员叫它时提示“输入的业务员有误，请查对！”，不存。
PfdSaveResult save_pfd_correction(const PfdCorrection& c, DocAmounts* stored = nullptr);
