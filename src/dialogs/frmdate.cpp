/*
 * Shows a calendar near an image and writes the picked day into a box as long date text. popup
 * drives it: it focuses the target, hands it over with get_obj, selects the box's day with
 * open_on, places the window with frmdate_position and shows it modally. take_date is the one path
 * that writes; the other exits just close. Positions are reckoned in twips and turned into pixels
 * just before the move.
 */
#include "dialogs/frmdate.h"
#include "common/dateformats.h"
#include "dialogs/pickcontext.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/leaving.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace {
// 子窗口的 Top 从主窗口的客户区算起；主窗口标题、菜单与工具栏约 1500 缇
constexpr int kMainHeaderTwips = 1500;
}

// Caller 9000 plus image 3000 gives left 12100; a popup 4530 wide would end at 16630 on a 15360
// screen, so left becomes 15360 - 4530 - 200 = 10630. Caller 3000, image 2000 and topOffset 1500
// give top 6600; a height of 2505 would end at 9105 on a 9000 screen, so with margin 100 top
// becomes 6395. A popup ending exactly on the edge is not moved.
QPoint frmdate_position(QPoint callerTwips, QPoint imgTwips, QSize popupTwips, QSize screenTwips, int topOffset,
                        bool rightEdgeTest, int bottomMargin)
{
    int left = callerTwips.x() + imgTwips.x() + 100;
    if (rightEdgeTest && left + popupTwips.width() > screenTwips.width())
        left = screenTwips.width() - popupTwips.width() - 200;
    int top = callerTwips.y() + imgTwips.y() + 100 + topOffset;
    if (top + popupTwips.height() > screenTwips.height()) top = screenTwips.height() - popupTwips.height() - bottomMargin;
    return {left, top};
}

frmdate::frmdate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmdate"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(platform::twipsToPixels(4530), platform::twipsToPixels(2505));

    mvw = platform::addControl<QCalendarWidget>(this, "mvw", -45, -45, 4065, 2220);
    cmdok = platform::addControl<QPushButton>(this, "cmdok", 3015, 2205, 735, 285);
    cmdok->setText(QStringLiteral("&Y确 定"));
    cmdok->setDefault(true);
    cmdexit = platform::addControl<QPushButton>(this, "cmdexit", 3780, 2205, 735, 285);
    cmdexit->setText(QStringLiteral("&R返 回"));
    // Otherwise this button would become the default while it has the focus, and Enter would leave
    // without writing the date.
    cmdexit->setAutoDefault(false);
    connect(cmdok, &QPushButton::clicked, this, [this] { take_date(); });
    connect(cmdexit, &QPushButton::clicked, this, [this] { close(); });
    connect(mvw, &QCalendarWidget::activated, this, [this] { take_date(); });

    // 载入
    mvw->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    mvw->setFirstDayOfWeek(Qt::Monday);
    mvw->setStyleSheet(QStringLiteral("QWidget#qt_calendar_navigationbar { background-color: #0000FF; }"
                                      "QWidget#qt_calendar_navigationbar QToolButton { color: #FFFFFF; }"));
    mvw->setSelectedDate(QDate::currentDate());
    // 窗口到日历与按钮的右边为止，日历占满窗口的宽；下面留出按钮
    resize(std::max(mvw->geometry().right(), cmdexit->geometry().right()) + 1, height());
    // The width comes from the return button, which ends at 3780 + 735 = 4515 twips against -45 +
    // 4065 = 4020 for the calendar. x() is negative, so subtracting it widens the calendar until
    // its right edge meets the window's.
    mvw->resize(width() - mvw->x(), mvw->height());
}

void frmdate::open_on(const QString& text)
{
    // 日期框的日子；月份框（"2024年3月"）为那个月的第一天
    QDate d = parse_date_text(text);
    if (!d.isValid()) d = parse_month_text(text);
    mvw->setSelectedDate(d.isValid() ? d : QDate::currentDate());
}

void frmdate::take_date()
{
    // target_ is null when the box has been destroyed or get_obj was not called; then the window
    // closes without writing.
    if (target_) dialogs::set_control_text(target_, long_date_text(mvw->selectedDate()));
    close();
}

void frmdate::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // 程序的另一个窗口成了活动窗口时关掉；换到别的程序不算
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && QApplication::activeWindow() &&
        QApplication::activeWindow() != this)
        close();
}

void frmdate::popup(QWidget* img, QWidget* target, int topOffset, bool rightEdgeTest, int bottomMargin,
                    const QWidget* frame)
{
    platform::focusWithoutChecks(target);
    frmdate picker;
    picker.get_obj(target);
    picker.open_on(dialogs::control_text(target));
    const QWidget* caller = img->window();
    const QPoint origin = caller->mapToGlobal(QPoint(0, 0));
    // The header height taken off here cancels the default topOffset of 1500, so by default the
    // calendar's top lies 100 twips below the image's top on the screen.
    const QPoint callerTwips(platform::pixelsToTwips(origin.x()),
                             platform::pixelsToTwips(origin.y()) - kMainHeaderTwips);
    // mapTo needs an ancestor of the image, so a frame passed in must contain it.
    const QPoint imgPos = img->mapTo(frame ? frame : caller, QPoint(0, 0));
    const QPoint imgTwips(platform::pixelsToTwips(imgPos.x()), platform::pixelsToTwips(imgPos.y()));
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
    const QPoint at = frmdate_position(
        callerTwips, imgTwips, QSize(platform::pixelsToTwips(picker.width()), platform::pixelsToTwips(picker.height())),
        QSize(platform::pixelsToTwips(screen.width()), platform::pixelsToTwips(screen.height())), topOffset,
        rightEdgeTest, bottomMargin);
    picker.move(platform::twipsToPixels(at.x()), platform::twipsToPixels(at.y()));
    ui::showModal(&picker);
}
