/*
 * Checks whether replacing a database file would cost some account its write access, and puts that
 * to the user as a yes or no question. writers_lost_question builds the text and
 * writers_kept_or_agreed turns it into a go or stop answer.
 */
#include "data/dbfile/writerslost.h"
#include "platform/account.h"
#include "platform/ui/prompt.h"
#include "platform/writers.h"
#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

QString writers_lost_question(const QString& db, const QString& step)
{
    const std::optional<platform::Writer> lost = platform::writerLostHere(db);
    struct stat st {};
    // An empty result means nothing to ask: no lost writer, no account to name, or no file status
    // to read the owner from.
    if (!lost || lost->accounts.empty() || ::stat(QFile::encodeName(db).constData(), &st) != 0) return {};
    const QString owner = platform::accountName(st.st_uid), group = platform::groupName(st.st_gid), me = platform::thisAccount();
    const QString who = lost->via == platform::Writer::Via::Group
                            ? QStringLiteral("组 %1 里的账号 %2").arg(platform::groupName(lost->group), platform::accountName(lost->accounts.front()))
                            : QStringLiteral("账号 %1").arg(platform::accountName(lost->accounts.front()));
    // All six values go in through one arg call, so a percent sign and digit inside the path are
    // not taken for a placeholder.
    QString text = QStringLiteral("数据库 '%1' 是账号 %2 的（组 %3）。这个盘不记 ACL：这个账号（%4）%5之后，换上的数据库是账号 %4 的，"
                                  "%6 就不能写它了。\r\r%5之后请管理员以 root 执行\rchown %2:%3 '%1'\r把它还给账号 %2")
                       .arg(QDir::toNativeSeparators(db), owner, group, me, step, who);
    if (st.st_uid != ::geteuid()) text += QStringLiteral("；也可以在账号 %1 下%2，就不会这样").arg(owner, step);
    return text + QStringLiteral("。\r\r现在要%1吗？").arg(step);
}

bool writers_kept_or_agreed(const QString& db, const QString& step)
{
    const QString question = writers_lost_question(db, step);
    // No is the default button, and any answer but Yes counts as a refusal.
    return question.isEmpty()
           || ui::msgbox(question, ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion, ui::kPromptTitle) == ui::vbYes;
}
