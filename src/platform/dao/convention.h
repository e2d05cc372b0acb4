#pragma once
// 数据过程的错误约定，一处实现，各处几行调用：
//
//   bool save_xxx() {
//       return dao::guarded(dao::Writes, [&] {
//           dao::Database db = dao::openMain();
//           ...
//       });
//   }
//
// 写的过程先开一层事务；过程体里每个引擎操作遇到锁或冲突错误就立即重做该操作，
// 一次调用最多三次；第四次或其他错误：回滚本层、释放句柄（过程体里的局部对象）、
// 显示“网络忙，请稍后重试!”或“ERR:”消息，返回 false。成功时提交并返回 true。
// 与原来不同，调用方能知道失败：写在事务里的调用方据此回滚，不显示成功消息。
#include "platform/dao/dao.h"
#include <functional>
#include <optional>

namespace dao {

enum Access { Reads, Writes };

struct Handling {
    bool retryLocks = true;                         // 只读报表有的不重试，首次锁错误即报
    QString title = QStringLiteral("提示");         // 有两处用“信息”
    // 调用方自己说的错误：它为真时不显示（照样回滚、返回 false）
    std::function<bool(const DaoError&)> toCaller = {};
};

bool guarded(Access access, const std::function<void()>& body, const Handling& how = {});

// 它在的时候 guarded 不显示损坏类的错误（isDamageError），记下第一个由调用方处理（启动时整理后再来）
class DamageToCaller {
public:
    DamageToCaller();
    ~DamageToCaller();
    DamageToCaller(const DamageToCaller&) = delete;
    DamageToCaller& operator=(const DamageToCaller&) = delete;
    const std::optional<DaoError>& seen() const { return seen_; }
    // 有人接着时记下并为真
    static bool take(const DaoError& e);

private:
    std::optional<DaoError> seen_;
    DamageToCaller* outer_;
};

// 消息框（不问什么，只有确定按钮）在事务都结束之后显示，没有事务开着时立即显示（Engine::afterTransaction）：
// 事务里发现的拒绝与错误经它说，先提交或回滚，再等人看
void tellAfterTransaction(const QString& text, int style, const QString& title);

QString lockMessage(const DaoError& e);             // "网络忙，请稍后重试!" CR 号 CR 说明
QString generalMessage(const DaoError& e);          // "ERR:" 说明 CR "err.numer:" 号
// 按约定显示一条引擎错误（锁错误显示锁消息，名字上不是本程序的文件（NotOwnFile）显示它的说明，其余显示一般消息）
void showDaoError(const DaoError& e, const QString& title = QStringLiteral("提示"));

} // namespace dao
