/*
 * Turns the progress record of a database repair into a line of text, a bar position and a small
 * window that cannot be closed. The window's setProgress is the way in: it writes the text, lets
 * repair_bar update the bar state kept in shown_, copies that state to the widget and then
 * processes events itself, so that the window is painted although the caller has not returned to
 * an event loop. The timer sincePump_ and the last painted phase decide when events are processed.
 */
#include "shell/frmrepairdb.h"
#include "platform/window/controls.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <algorithm>

namespace {

constexpr qint64 kBarUnits = 100000;     // 进度条的格数（估计的功夫按它分）
constexpr int kBarWidth = 5520;          // 进度条的宽（缇）

} // namespace

QString repair_progress_text(const SjzlProgress& p)
{
    switch (p.phase) {
    case SjzlProgress::Compacting: return QStringLiteral("正在压缩数据库…");
    case SjzlProgress::Copying:
        if (p.copied.reading())
            return QStringLiteral("正在读损坏的数据库：读过 %1 页（共 %2 页）")
                .arg(QLocale(QLocale::English).toString(p.copied.pagesRead), QLocale(QLocale::English).toString(p.copied.pages));
        // The number of tables is not known yet, so this avoids showing "0 of 0".
        if (p.copied.tables == 0) return QStringLiteral("正在把读得出的数据复制到新的数据库…");
        // With 5 of 5 tables and 2 of 7 indexes done the text speaks of the indexes. Once these
        // are complete too, the table line below is used again.
        if (p.copied.tablesDone == p.copied.tables && p.copied.indexesDone < p.copied.indexes)
            return QStringLiteral("正在给新的数据库建索引：建完 %1 个（共 %2 个）").arg(p.copied.indexesDone).arg(p.copied.indexes);
        return QStringLiteral("正在把读得出的数据复制到新的数据库：做完 %1 张表（共 %2 张），已复制 %3 行")
            .arg(p.copied.tablesDone)
            .arg(p.copied.tables)
            .arg(QLocale(QLocale::English).toString(p.copied.rowsCopied));
    case SjzlProgress::Checking:
        if (p.checks == 0) return QStringLiteral("正在检查修复后的数据库…");
        // The last check is the structure of the whole file, so checks is the number of tables
        // plus one. With checks = 6, checked = 3 reads "3 of 5 tables", and checked = 5 gives this
        // line.
        if (p.checked >= p.checks - 1) return QStringLiteral("正在检查修复后的数据库：查整个文件的结构");
        return QStringLiteral("正在检查修复后的数据库：查完 %1 张表（共 %2 张）").arg(p.checked).arg(p.checks - 1);
    case SjzlProgress::Replacing: return QStringLiteral("正在换上修复后的数据库…");
    }
    return {};
}

void repair_bar(const SjzlProgress& p, RepairBar& bar)
{
    // 复制时、检查时各按估计的功夫走一遍（行多的表占得多）；条上写的是做完几步（共几步）。
    // 换上时都做完了
    const auto place = [&](qint64 done, qint64 work) {
        // Scales the 64-bit work down to the int that QProgressBar takes. Work of 2,500,000 gives
        // a unit of 25 and a maximum of 100,000, so 50,000 done is position 2,000. Work of 300
        // keeps unit 1 and maximum 300; work of 0 gives maximum 1, which avoids a division by
        // zero.
        const qint64 unit = std::max<qint64>(1, work / kBarUnits);
        bar.maximum = int(std::max<qint64>(1, work / unit));
        bar.value = int(std::clamp<qint64>(done, 0, work) / unit);
    };
    if (p.phase == SjzlProgress::Copying && p.copied.tables > 0) {
        place(p.copied.workDone, p.copied.work);
        bar.format = QStringLiteral("%1 / %2").arg(p.copied.tablesDone + p.copied.indexesDone).arg(p.copied.tables + p.copied.indexes);
    } else if (p.phase == SjzlProgress::Checking && p.checks > 0) {
        place(p.checkDone, p.checkWork);
        bar.format = QStringLiteral("%1 / %2").arg(p.checked).arg(p.checks);
    } else if (p.phase == SjzlProgress::Replacing) {
        bar.value = bar.maximum;
    }
}

int repair_bar_width() { return platform::twipsToPixels(kBarWidth); }

frmrepairdb::frmrepairdb(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmrepairdb"));
    setWindowTitle(QStringLiteral("正在修复数据库…"));
    setFixedSize(platform::twipsToPixels(6000), platform::twipsToPixels(2520));
    auto* lblreason = platform::addControl<QLabel>(this, "lblreason", 240, 240, 5520, 720);
    lblreason->setText(QStringLiteral("数据库已损坏，本系统正在修复它（大的数据库要好一阵），修复完后会说明结果。请稍候，不要关机。"));
    lblreason->setWordWrap(true);
    lblreason->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    step_ = platform::addControl<QLabel>(this, "lblstep", 240, 1020, 5520, 600);
    step_->setWordWrap(true);
    step_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    bar_ = platform::addControl<QProgressBar>(this, "pbrepair", 240, 1800, kBarWidth, 360);
    // The initial maximum is 1 and not 0, because a range of 0 to 0 turns QProgressBar into a busy
    // indicator.
    bar_->setRange(0, shown_.maximum);
    bar_->setValue(shown_.value);
    bar_->setFormat(shown_.format);      // 做完几步（表、索引）：行多的表一张就占了大半，不说百分之几
    sincePump_.start();
}

void frmrepairdb::setProgress(const SjzlProgress& p)
{
    step_->setText(repair_progress_text(p));
    repair_bar(p, shown_);
    // The range goes first: QProgressBar ignores a value outside its current range.
    bar_->setRange(0, shown_.maximum);
    if (bar_->value() != shown_.value) {
        bar_->setValue(shown_.value);
        bar_->update();     // QProgressBar 自己只在变了一格（好几个像素）时才重画：大表的一步里条也要走
    }
    bar_->setFormat(shown_.format);
    // 换了一步时马上画出来：检查、换上时不再有进度
    if (p.phase == phase_ && sincePump_.elapsed() < 50) return;
    phase_ = p.phase;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Restarted after the painting, so the 50 ms count from its end and slow painting does not
    // follow itself without a pause.
    sincePump_.restart();
}

void frmrepairdb::closeEvent(QCloseEvent* e) { e->ignore(); }
