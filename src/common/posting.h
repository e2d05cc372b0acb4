#pragma once
// 收款、付款与去零的记帐。[收款单]、[付款单]、[去零记录] 的行只由这三个过程加。
//
// add_skd / add_fkd：金额为 0 时什么也不做。否则在一层事务里（嵌在调用方的事务里）从
// [后台编号表] 取号、加一行；gxye 为真时名称为 yhzh 的帐户余额加（收款）或减（付款）金额；
// 单据类型为“应收款”（付款为“应付款”）且备注里没有“前台收款”（“前台付款”）时按单位类型
// 改往来单位的运行合计：
//
//   过程     客户                    供应商                  往来单位
//   add_skd  未分配款 +a，总收款 +a  未分配款 −a，总付款 −a  支出 +a
//   add_fkd  未分配款 −a，总收款 −a  未分配款 +a，总付款 +a  收入 +a
//
// 余额与合计经 add_to_totals（data/lists_totals.h）在表里那一行上按增量改（别的电脑同时记的帐
// 都算数），缓存列表随后取表里的新数；调用方的事务回滚时列表从表里重新载入。
// 失败时按数据过程的错误约定显示消息、撤销本过程写的一切并返回 false，调用方据此回滚。
#include "platform/dao/batch.h"
#include "platform/dao/money.h"
#include <QDateTime>
#include <QString>
#include <vector>

// 前台导入的单据记的收付款的备注：导入写下，更改单据日期凭它（连同单据号与单位）认出单据自己的那一行
inline constexpr const char* kImportNoteRetail = "零售：前台收款";
inline constexpr const char* kImportRetailPartner = "前台零售";        // 零售收款的单位编号，单位类型“零售”
inline constexpr const char* kImportNoteWholesale = "批发单：前台收款";
inline constexpr const char* kImportNotePurchase = "进货单：前台付款";

bool add_skd(const QString& dwbh, const QString& dwlx, const QString& djlx, dao::Money je, const QString& bz,
             const QDateTime& rq, const QString& yhzh, bool gxye, const QString& djh, const QString& jsr);
bool add_fkd(const QString& dwbh, const QString& dwlx, const QString& djlx, dao::Money je, const QString& bz,
             const QDateTime& rq, const QString& yhzh, bool gxye, const QString& djh, const QString& jsr);

// 去零：金额为 0 时什么也不做；否则加一行 [去零记录]，不取号，不改任何合计
bool add_qljl(const QString& dwbh, const QString& dwlx, dao::Money qlje, const QDateTime& rq, int djbh,
              const QString& jsr);

// 批量形式，给一次记成千上万笔的导入：调用方的事务已拿着主库的写锁（导入独占打开主库），
// 每笔留下的编号、行与合计与上面三个过程一样。编号每种只从 [后台编号表] 读一次、在内存里往下数，
// finish() 时一次加回计数器。改合计的笔照旧在自己的一层里；不改合计的笔的行按表攒着成批写进（dao::BatchWrite），
// 写不进的错误晚报：在攒满那批的一笔、本表其后改合计的一笔或 finish()（消息与 false），调用方回滚。
// 失败之后 failedDocument() 说出是哪张单据：记不了的那一笔的，或写不进的那一行自己的（不是报错的那一笔的）。
// 调用方在最后一笔之后调用 finish()（在那之前同一事务里不读这三张表，也不用上面的过程取同种编号）。
class PostingBatch {
public:
    explicit PostingBatch(dao::Database& main);
    PostingBatch(const PostingBatch&) = delete;
    PostingBatch& operator=(const PostingBatch&) = delete;

    bool add_skd(const QString& dwbh, const QString& dwlx, const QString& djlx, dao::Money je, const QString& bz,
                 const QDateTime& rq, const QString& yhzh, bool gxye, const QString& djh, const QString& jsr);
    bool add_fkd(const QString& dwbh, const QString& dwlx, const QString& djlx, dao::Money je, const QString& bz,
                 const QDateTime& rq, const QString& yhzh, bool gxye, const QString& djh, const QString& jsr);
    bool add_qljl(const QString& dwbh, const QString& dwlx, dao::Money qlje, const QDateTime& rq, int djbh,
                  const QString& jsr);
    // 攒着的行写进（写不进时显示消息并返回 false），用掉的编号加回 [后台编号表]（之后再记的笔重新读计数器；
    // 改不了时抛 dao::DaoError）。失败时调用方回滚
    [[nodiscard]] bool finish();
    // 上一次失败属于哪张单据：收付款的单据号，去零的单据编号
    const QString& failedDocument() const { return failed_; }

    // 一种单据的编号：第一次用时读计数器，之后往下数
    struct Numbers {
        const char* counter;    // [后台编号表] 的字段
        bool read = false;
        qint64 first = 0;       // 读到的第一个编号
        qint64 used = 0;        // 已用掉的个数
    };

private:
    bool post(bool receipt, const QString& dwbh, const QString& dwlx, const QString& djlx, dao::Money je,
              const QString& bz, const QDateTime& rq, const QString& yhzh, bool gxye, const QString& djh,
              const QString& jsr);

    // 一张表攒着的行与各行的单据
    struct Pending {
        dao::BatchWrite rows;
        std::vector<QString> documents;
    };
    void add(Pending& p, const dao::Params& row, const QString& document);
    void flush(Pending& p);
    template <class F>
    void writing(Pending& p, F&& write);

    dao::Database& db_;
    Numbers receipts_, payments_;
    Pending receiptRows_, paymentRows_, roundingRows_;      // 攒着的 [收款单]、[付款单]、[去零记录] 的行
    QString failed_;
};
