#pragma once
// 费用支出单与其它收入单：表头（日期、经办人、单据号、备注、帐户、往来单位）与各行（会计科目里的类别、
// 摘要、金额）。保存在一个事务里取系统单据号、标红冲的原单、每行写一行 [费用支出] / [其它收入]、
// 合计记一行 [付款单] / [收款单]（改帐户余额，不改往来合计）；任何一步失败整体回滚。
// 查看、复制、红冲按系统单据号读回。窗口只把控件的文字放进 Qtsz。
#include "data/typed_partner.h"
#include "platform/dao/money.h"
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

struct QtszKind {
    QString name;           // 费用支出：窗口标题、记帐的单据类型与备注前缀、成功消息
    QString table;          // [费用支出]
    QString categoryField;  // 费用类别
    QString counter;        // [后台编号表] 的 新费用支出单编号
    QString noAccount;      // 帐户未选时的消息
    bool (*post)(const QString& dwbh, const QString& dwlx, const QString& djlx, dao::Money je, const QString& bz,
                 const QDateTime& rq, const QString& yhzh, bool gxye, const QString& djh, const QString& jsr);
};
extern const QtszKind kFyzc;
extern const QtszKind kQtsr;

struct QtszLine {
    QString lb;             // 类别（会计科目名称）
    QString zy;             // 摘要
    dao::Money je;
    bool counts() const { return !lb.isEmpty() && !je.isZero(); }
};

struct Qtsz {
    QString rq;             // 日期框的文字（长日期）
    QString gh, jbr, djh;   // 工号、经办人、单据号
    QString stdjbh;         // 系统单据号框（查看时）
    QString bz;             // 备注
    QString hc;             // 红冲标记 ":红冲:" 或空
    QString hcOf;           // 被红冲的系统单据号，空为没有
    QString yhzh;           // 帐户
    bool withPartner = true;    // 单位框显示着（现金费用时没有）
    QString dwlx, dwmc, dwbh;   // 检查之后为键入的单位在表里现在的那一行
    lists::TypedPartner typed;  // 键入的是编号框还是名称框，与它的文字（读回的单据为编号）
    std::vector<QtszLine> lines;
    dao::Money total() const;   // 计数的行的合计
};

// 检查：日期、至少一行、帐户、单位（显示着时：键入的框不空，键入的单位认得出，typed_partner.h）、结帐月份；
// 不通过时提示并为假。认出了单位时（已在别处改动而不通过时也是）d 的单位编号与名称是表里现在的那一行
bool check_qtsz(const QtszKind& k, Qtsz& d);

// 保存；成功时给出取到的系统单据号。类别名称已找不到代码的行使保存不做（提示是哪一行）；键入的单位在事务里
// 已不是 d.dwbh（检查时认出的）时不存（提示），meant 不空时得到表里现在的那一行（窗口按它显示两个框）；
// 被红冲的单据已红冲过、本身是红冲单或已不在时不存（在事务里重读），提示
std::optional<int> save_qtsz(const QtszKind& k, const Qtsz& d, lists::PartnerRow* meant = nullptr);

// 读回：查看（原样）、复制（无标记、无系统单据号）、红冲（金额取负，带标记）；没有时无值
enum class QtszLoad { View, Copy, Reverse };
std::optional<Qtsz> load_qtsz(const QtszKind& k, int stdjh, QtszLoad how);
