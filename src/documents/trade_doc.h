#pragma once
// 批发单与进货单：按单据编号读出总表的一行与明细各行（带商品资料、折算后的数量与库存文字），
// 两个窗口各按自己的表格列放。不碰控件。
#include "documents/doc_units.h"
#include <QString>
#include <QStringList>
#include <vector>

// 两种单据不同的表名与字段名
struct TradeDocKind {
    QString head, key, partner, serial, term, paid, due;   // 总表
    QString lines, warehouse;                              // 明细表与它的仓库字段
    bool stockOfLineWarehouse;    // 库存数：行的仓库（批发）或全部仓库（进货）
    bool customerGoodsCode;       // 读 [kv批发单价] 的客户商品编号
};
extern const TradeDocKind kPfdKind;   // 批发总表 / 批发明细表
extern const TradeDocKind kJhdKind;   // 进货总表 / 进货明细表

// 表头的四个金额，按显示的符号（退货单已取反）
struct DocAmounts {
    dao::Money hjje, paid, ql, due;       // 合计金额、已收（付）款、去零、应收（付）款
};

struct DocHead {
    QString partner, serial, drlsh;
    DocAmounts amounts;
    QString term, rq, zdr, bz, jqbh, ywy, yhzh;   // ywy：业务员编号（批发单才有）
    bool tj = false;                      // 差价调整单
    bool th = false;                      // 退货
    bool valid = false;                   // 有效单据
};

struct DocLine {
    qint64 id = 0;                        // 明细表的 id
    QString code, partnerCode, name, spec, barcode, warehouse, stock, remark;
    QString units[3];
    ShownQty shown;                       // 按单位显示格式折算后的数量
    dao::Money f[3];                      // 单位1换算 .. 单位3换算
    dao::Money q;                         // 折成单位1 的数量
    dao::Money price, amount;             // 单价、金额（存的值）
    bool negative = false;                // 有负的数量：整行浅红
};

struct TradeDoc {
    bool found = false;
    DocHead head;
    std::vector<DocLine> lines;
    int lineRows = 0;                     // 明细表里的行数（停在找不到的商品时比 lines 多）
    QString missingGoods;                 // [商品信息] 没有的商品编号，读到它为止
};

// 读一张单据；引擎错误抛 DaoError（调用方按约定处理）
TradeDoc read_trade_doc(const TradeDocKind& kind, long bh);
QString missing_goods_message(const QString& code);
QString missing_doc_message(long bh);    // 找不到单据
