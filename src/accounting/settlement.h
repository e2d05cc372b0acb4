#pragma once
// 单据收款、单据付款：往来单位的未结清单据，未分配款在单据上的分配（打勾、输入、自动、取消），
// 以及一个事务里的保存。窗口只显示 Settlement，这里算一切。
#include "data/typed_partner.h"
#include "platform/dao/money.h"
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

enum class SettleKind { Xssk, Cgfk };   // 单据收款（客户、批发单）；单据付款（供应商、进货单）

struct SettleDoc {
    QString rq;             // 日期（存的文字）
    qint64 drlsh = 0;       // 当日流水号
    qint64 dwlsh = 0;       // 客户流水号、供应商流水号
    QString qx;             // 收款期限、付款期限
    dao::Money hj, yk, ql, wk;      // 合计金额、已收（付）款、去零、应收（付）款；Null 为 0
    dao::Money bc;          // 本次收（付）款
    bool marked = false;    // “*”
    dao::Money bcql;        // 本次去零
    qint64 bh = 0;          // 批发单编号、进货单编号
    QString zt;             // 读取时的状态：保存时还得是它
};

struct Settlement {
    SettleKind kind = SettleKind::Xssk;
    lists::TypedPartner typed;      // 读取时键入的框与文字（名称时编号框随后显示的 dwbh）
    QString dwbh, dwmc;             // 读取时认出的往来单位（表里那时的编号与名称）：保存只对它
    bool known = false;             // 编号在缓存列表里
    dao::Money kyzje;               // 可用总金额（读取时的未分配款）
    dao::Money ye;                  // 收（付）款后余额
    std::vector<SettleDoc> docs;

    dao::Money sum(dao::Money SettleDoc::*f) const;
    // 第 r 张单据（0 起）的“*”：没有时打上（本次去零清掉，本次收款取未收与可用的小者），有时取消
    void toggle(size_t r);
    // 输入本次收款：余额会成负时不收，返回 false；本次去零不限
    bool setBc(size_t r, dao::Money v);
    void setBcql(size_t r, dao::Money v);
    void autoAllocate();            // 按现在的次序逐张打勾，余额不大于 0 时停
    void cancel();                  // 全部清掉，余额回到可用总金额
};

// 读往来单位的单据（作废的不列；all 为假时只列未结清的），按日期、期限排；
// 可用总金额与余额取表里这个编号的未分配款（没有这个往来单位时为 0、known 为假）。
// 往来单位是键入的编号或名称（typed_partner.h），先在表里认一次（别的电脑可能刚改了名、删了行）：
// dwbh、dwmc 是表里现在的那一行；认不出时提示资料里没有它（lists::notOnFileText），键入的名称已不是
// 编号框显示的那一行的时提示“输入的客户已在别处改动，请重新核对。”，都给出编号为空、没有单据的结算。
// 框是空的时不认，没有单据。数据库错误已提示，无值。
std::optional<Settlement> load_settlement(SettleKind kind, const lists::TypedPartner& typed, bool all);

// 保存：没有单据、余额为负、日期无效时提示，Refused。在一个事务里按单据编号改已收（付）款、去零、
// 应收（付）款，写 [去零记录]，往来单位的未分配款减去本次分配的合计、总去零金额加本次去零合计
// （都按增量，别的电脑同时记的收付款都算数）。每张单据只在表里的未收（付）金额与状态仍是读取时的
// 样子时才改，表里的未分配款不够本次分配时也不存：都整体回滚、提示，Reload（窗口重新读取单据）。
// boxes 是保存时两个框说的往来单位（键入的框与文字）：事务里认它，还得是读取时的 s.dwbh。用户在框里改成了
// 别的（与读取时键入的不同）时提示表格里是谁的单据、请重新读取；框里还是读取时键入的而现在说的是别的单位
// （“已在别处改动，没有保存”）、认不出了、别的失败：都整体回滚、已提示，Refused。
enum class SettleSave { Done, Refused, Reload };
SettleSave save_settlement(const Settlement& s, const lists::TypedPartner& boxes, const QDate& rq, const QString& jsr);
