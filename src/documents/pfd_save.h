#pragma once
// 批发单的修改（业务员与单价）存盘：一个事务，按行的 id 写改过的行，
// 业务员商品记录、库存动态表的实际金额、客户的总金额（按增量）与单据的合计金额、应收款。
#include "platform/dao/money.h"
#include <QString>
#include <vector>

struct PfdSaveLine {
    qint64 id = 0;              // [批发明细表].id
    QString code;               // 商品编号
    dao::Money q;               // 折成单位1 的数量
    dao::Money price, amount;   // 单价、金额（未格式化的值）
    bool edited = false;        // 单价改过
};

struct PfdCorrection {
    long pfdbh = 0;
    QString ywybh;              // 业务员编号，空：单据没有业务员
    bool th = false;            // 退货单：合计与应收存成显示的相反数
    dao::Money hjje, ysk2;      // 显示的合计金额、应收帐款
    std::vector<PfdSaveLine> lines;
};

enum class PfdSaveResult { Saved, NoRight, ClosedMonth, Failed };

// 先查当前工号有没有“超级用户”（找不到工号也不能存），再查单据日期不在已结帐的月份里，
// 然后在一个事务里写；出错时整个回滚并按约定显示消息。成功后重新载入客户列表。
PfdSaveResult save_pfd_correction(const PfdCorrection& c);

inline const QString kClosedMonthMessage = QStringLiteral("单据日期必须在结帐月份之后，请查对！");
