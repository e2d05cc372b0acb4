#pragma once
// 收款单与付款单：一个往来单位（客户、供应商或往来单位）、最多 49 行（帐户、摘要、金额）。
// 保存时每个填了的行经 add_skd / add_fkd 记一行 [收款单] / [付款单]，全在一个事务里：
// 有一行记不上（或往来单位编号不在所选类型的列表里）整张不存，提示一次。窗口只把控件的文字放进 Skfkd。
#include "data/typed_partner.h"
#include "platform/dao/money.h"
#include <QDateTime>
#include <QString>
#include <vector>

// 收款单与付款单的不同之处
struct SkfkdKind {
    QString name;       // 收款单
    QString verb;       // 收款：“无收款记录”、“收款单位”、“本次收款”
    QString djlx;       // 记帐的单据类型：应收款
    QString balance;    // 往来单位余额框的标签：应收款
    int sign;           // 余额的方向：收款单的客户欠款为正 +1，付款单 −1
    bool askFirst;      // 窗口先问“你确认要增加单据吗？”再检查（付款单），否则先检查
    bool (*post)(const QString& dwbh, const QString& dwlx, const QString& djlx, dao::Money je, const QString& bz,
                 const QDateTime& rq, const QString& yhzh, bool gxye, const QString& djh, const QString& jsr);
};
extern const SkfkdKind kSkd;
extern const SkfkdKind kFkd;

struct SkfkdLine {
    QString yhzh;       // 银行帐户
    QString zy;         // 摘要
    dao::Money je;      // 金额
    bool filled() const { return !yhzh.isEmpty() && !je.isZero(); }
};

struct Skfkd {
    QString rq;         // 日期框的文字（长日期）
    QString dwlx;       // 客户、供应商、往来单位
    QString dwmc, dwbh; // 单位名称、单位编号（检查之后为键入的单位在表里现在的那一行）
    lists::TypedPartner typed;  // 键入的是编号框还是名称框，与它的文字：它说的是哪一个单位
    QString djh;        // 单据号
    QString jbr;        // 经办人
    std::vector<SkfkdLine> lines;
};

// 所选类型的往来单位余额（编号不分大小写，找不到为 0）：收款单客户为 总金额−总收款−总去零金额，
// 供应商为它的相反数，往来单位为 收入−支出；付款单都取相反数
dao::Money skfkd_balance(const SkfkdKind& k, const QString& dwlx, const QString& dwbh);

// 保存前的检查：日期、至少一个填了的行、键入的框不空、键入的单位在所选类型的表里认得出（typed_partner.h）、
// 结帐月份；不通过时提示（标题“提示”）并为假。认出了单位时（已在别处改动而不通过时也是）d 的单位编号与名称
// 是表里现在的那一行
bool check_skfkd(const SkfkdKind& k, Skfkd& d);

// 一个事务里记各行；任何一行失败整体回滚（已提示），缓存的帐户与往来单位列表随回滚重新载入。
// 事务里再认一次键入的单位：还得是 d.dwbh（检查时认出的），否则不存、提示。meant 不空时得到认出的那一行：
// 记下时是记在名下的，已在别处改动而不存时是表里现在的（窗口按它显示两个框）
bool save_skfkd(const SkfkdKind& k, const Skfkd& d, lists::PartnerRow* meant = nullptr);
