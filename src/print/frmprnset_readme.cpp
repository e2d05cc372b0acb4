/*
 * Shows a help window made of five stacked page widgets, of which one is visible at a time. The
 * constructor creates the buttons, the video link and the pages, fills the pages and then calls
 * cmd_disp for page 0. The two page buttons change the shared index page and call cmd_disp, which
 * shows that page and switches off the button that would leave the range 0 to 4. Clicks on the
 * link icon come in through eventFilter.
 */
#include "print/frmprnset_readme.h"
#include "print/prn_ui.h"
#include "platform/folders.h"
#include "platform/window/controls.h"
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

namespace {

// The buttons start at 90 and are 465 high, so they end at 555; the other 75 twips keep the pages
// clear of them.
constexpr int kStrip = 630;          // 顶上按钮条的高（缇）

QLabel* heading(QWidget* page, const QString& s, int left, int top, int width, int height)
{
    QLabel* l = addLabel(page, nullptr, s, left, top, width, height);
    QFont f = l->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The label is created with size 0 and then takes the pixel size of the picture, so the picture is
// not scaled. A file name that is not in the resources gives a null pixmap, and the label stays
// empty with no message.
QLabel* picture(QWidget* page, const char* name, const QString& file, int left, int top)
{
    auto* l = platform::addControl<QLabel>(page, name, left, top, 0, 0);
    const QPixmap p(QStringLiteral(":/print/help/") + file);
    l->setPixmap(p);
    l->resize(p.size());
    return l;
}

QFrame* shape(QWidget* page, QFrame::Shape kind, int left, int top, int width, int height)
{
    auto* f = platform::addControl<QFrame>(page, "", left, top, width, height);
    f->setFrameShape(kind);
    f->setStyleSheet(QStringLiteral("color: red"));
    return f;
}

} // namespace

frmprnset_readme::frmprnset_readme(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmprnset_readme"));
    setWindowTitle(QStringLiteral("打印修改格式说明"));
    setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // QWidget#page matches by object name, so each page widget below must be named "page" to get
    // the white background.
    setStyleSheet(QStringLiteral("frmprnset_readme, QWidget#page { background: white; }"));
    resize(1024, 720);
    setWindowState(Qt::WindowMaximized);

    cmdup = addButton(this, "cmdup", QStringLiteral("上一页"), 90, 90, 1365, 465);
    cmdnext = addButton(this, "cmdnext", QStringLiteral("下一页"), 1485, 90, 1365, 465);
    cmdclose = addButton(this, "cmdclose", QStringLiteral("关 闭"), 2880, 90, 1365, 465);
    // Neither this step nor the one for cmdnext checks the range. They rely on cmd_disp having
    // disabled the button at the first or last page.
    connect(cmdup, &QPushButton::clicked, this, [this] {
        --page;
        cmd_disp();
    });
    connect(cmdnext, &QPushButton::clicked, this, [this] {
        ++page;
        cmd_disp();
    });
    connect(cmdclose, &QPushButton::clicked, this, &QDialog::accept);

    addLabel(this, nullptr, QStringLiteral("视频动态操作演示，请点击下面的地址下载，查看"), 4500, 30, 6000, 270);
    imgwww = platform::addControl<QLabel>(this, "imgwww", 4500, 315, 300, 300);
    imgwww->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(18, 18));
    imgwww->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so this window watches the events of the icon itself.
    imgwww->installEventFilter(this);
    lbdown_prnhelp = addLabel(this, "lbdown_prnhelp", QStringLiteral("鼠标单击下载：") + videoAddress(), 4860, 330, 9000, 270);

    // The number of pages is also fixed in cmd_disp, which treats index 4 as the last; change both
    // together.
    for (int i = 0; i < 5; ++i) {
        auto* p = new QWidget(this);
        p->setObjectName(QStringLiteral("page"));
        p->setAttribute(Qt::WA_StyledBackground);
        pic << p;
    }
    // 第 0 页：导出为文件
    QWidget* p0 = pic[0];
    heading(p0, QStringLiteral("报表、单据导出为文件的操作方法："), 300, 300, 9000, 450);
    addLabel(p0, nullptr, QStringLiteral("1、电子表格：在打印窗口点击“导出成电子表格文件”按钮，输入文件名，保存为 .xlsx 文件。"),
             600, 1050, 11400, 330)->setTextFormat(Qt::PlainText);
    addLabel(p0, nullptr, QStringLiteral("2、PDF：在“输出到打印机”里选“PDF 文件”，点击“打 印”，输入文件名。"), 600, 1440, 11400, 330)
        ->setTextFormat(Qt::PlainText);
    picture(p0, "img_frmprn", QStringLiteral("frmprn.png"), 600, 1950);
    addLabel(p0, nullptr, QStringLiteral("3、“打印预览”窗口：上面的按钮放大缩小、翻页、设置页面和打印。"), 12600, 1050, 12000, 330);
    picture(p0, "img_preview", QStringLiteral("preview.png"), 12600, 2100);
    shape(p0, QFrame::Box, 12540, 2040, 12120, 7920);
    // 第 1 页：纸张大小
    QWidget* p1 = pic[1];
    heading(p1, QStringLiteral("纸张大小的设置："), 300, 300, 9000, 450);
    addLabel(p1, nullptr, QStringLiteral("1、在打印设置里选中模板，点击“修改”，打开模板编辑窗口（下图）。"), 600, 1050, 14000, 330);
    addLabel(p1, nullptr,
             QStringLiteral("2、改 <page> 这一行：paper 为 A4、A5、B5、Letter，或 width、height（毫米）；orientation 为 portrait 纵向、"
                            "landscape 横向、job 按打印窗口；margin 为页边距（毫米）。改好后点击“保 存”。"),
             13200, 1500, 9000, 1500)
        ->setWordWrap(true);
    addLabel(p1, nullptr, QStringLiteral("3、模板的全部写法见使用帮助里的“打印模板的格式”。"), 13200, 3300, 9000, 330);
    picture(p1, "img_editor", QStringLiteral("editor.png"), 600, 1500);
    shape(p1, QFrame::Box, 540, 1440, 12120, 7920);
    // 第 2 到 4 页：各一张图
    picture(pic[2], "img0", QStringLiteral("frmfr_prn.png"), 300, 300);
    picture(pic[3], "img1", QStringLiteral("page.png"), 300, 300);
    picture(pic[4], "img2", QStringLiteral("editor.png"), 300, 300);

    page = 0;
    cmd_disp();
}

// Read again on each call, for the label text as well as for the click.
QString frmprnset_readme::videoAddress() const
{
    return platform::iniSetting(QStringLiteral("print/help_video")).toString();
}

// Hides all pages but the current one and fits that one below the button strip, using the window
// size at the time of the call. Both buttons are enabled first, so leaving an end page restores
// the button that was off there.
void frmprnset_readme::cmd_disp()
{
    const int top = platform::twipsToPixels(kStrip);
    for (int i = 0; i < pic.size(); ++i) {
        pic[i]->setVisible(i == page);
        if (i == page) pic[i]->setGeometry(0, top, width(), height() - top);
    }
    cmdup->setEnabled(true);
    cmdnext->setEnabled(true);
    if (page == 0) {
        cmdup->setEnabled(false);
        // The button just disabled may have held the focus, so it goes to the one still usable.
        // The call from the constructor skips this because the window is not visible yet.
        if (isVisible()) cmdnext->setFocus();
    } else if (page == 4) {
        cmdnext->setEnabled(false);
        if (isVisible()) cmdup->setFocus();
    }
}

// Acts when the mouse button is released over the icon, and does nothing if no address is set. The
// event is still passed to the base class, so it is not swallowed here.
bool frmprnset_readme::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgwww && event->type() == QEvent::MouseButtonRelease && !videoAddress().isEmpty())
        QDesktopServices::openUrl(QUrl::fromUserInput(videoAddress()));
    return QDialog::eventFilter(watched, event);
}
