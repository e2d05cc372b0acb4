/*
 * Shows a Prompt as a real Qt dialog and turns the result into an Answer. showQtDialog picks a
 * function by kind, and that function blocks in a nested event loop until the person is done.
 * Message boxes are adjusted before they open, first for the title width and then for the screen
 * height. Modal windows that are not a QDialog get an event loop of their own, ended by an event
 * filter.
 */
#include "platform/ui/qtdialogs.h"
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>

namespace ui {

namespace {

// 窗口管理器加在窗口上的高度（标题栏与上下边框）
constexpr int kWindowFrameHeight = 40;

QString withNewlines(QString text)
{
    // The pair goes first; replacing single CRs first would turn each CR LF into two line breaks.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
}

// 提示框至少这么宽：窗口管理器的标题栏放得下整个标题。QMessageBox 只按内容定宽，
// "启动结帐成功！" 这样的短框在标题栏上只剩下图标与按钮，标题被省略成 "…"
void keepTitleWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const QMargins m = grid->contentsMargins();
    // An item of zero height in a new last row, spanning all columns, forces the width. A 200
    // pixel title needs 200 + 120 = 320, and with side margins of 11 each the spacer is 298,
    // because the layout adds the margins back.
    grid->addItem(new QSpacerItem(titleBarWidth(box.windowTitle()) - m.left() - m.right(), 0), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// 文字长得提示框高过屏幕时（如一长串备份）：文字放进能上下滚动的框里，提示框连同标题栏放得进屏幕，
// 按钮总在屏幕上。宽度按 QMessageBox 给长文字的宽度（屏幕的一半，至多 500）
void keepWithinScreen(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    // This is the name Qt gives the text label inside the box. If it is not found, the box stays
    // as Qt laid it out.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!grid || !label || !box.screen()) return;
    const QRect screen = box.screen()->availableGeometry();
    const int width = std::min(screen.width() / 2, 500);
    const int room = screen.height() - kWindowFrameHeight;
    // Wrapping must be on before measuring, or the height for the given width would not reflect
    // the wrapped lines.
    label->setWordWrap(true);
    grid->activate();
    const int height = grid->totalHeightForWidth(width);
    if (height <= room) return;
    // Laying the grid out at the chosen width gives the label its real width, which the scroll
    // area must keep so the lines break as measured.
    grid->setGeometry(QRect(0, 0, width, height));
    const int labelWidth = label->width();
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // replaceWidget hands back the old layout item, which the caller must delete; the label itself
    // survives and passes to the scroll area.
    delete grid->replaceWidget(label, area);
    area->setWidget(label);
    // Room for the scroll bar is added beside the text, so the bar does not narrow the label.
    area->setMinimumWidth(labelWidth + area->verticalScrollBar()->sizeHint().width());
    // Only the text shrinks, by the excess. With room 728, total height 1028 and a label of 900,
    // the area becomes 900 - 300 = 600. Three lines of text are the lower limit, even if the rest
    // of the box is tall.
    area->setFixedHeight(std::max(label->heightForWidth(labelWidth) - (height - room), label->fontMetrics().height() * 3));
}

Answer showMessage(const Prompt& p)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(p.title);
    box.setText(withNewlines(p.text));
    // The whole field is compared, because vbExclamation (48) contains the bits of both vbCritical
    // (16) and vbQuestion (32).
    switch (p.style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct B { QMessageBox::StandardButton qt; int vb; QString caption; };
    static const QList<QList<B>> sets = {
        {{QMessageBox::Ok, vbOK, QStringLiteral("确定")}},
        {{QMessageBox::Ok, vbOK, QStringLiteral("确定")}, {QMessageBox::Cancel, vbCancel, QStringLiteral("取消")}},
        {{QMessageBox::Abort, vbAbort, QStringLiteral("终止(&A)")}, {QMessageBox::Retry, vbRetry, QStringLiteral("重试(&R)")},
         {QMessageBox::Ignore, vbIgnore, QStringLiteral("忽略(&I)")}},
        {{QMessageBox::Yes, vbYes, QStringLiteral("是(&Y)")}, {QMessageBox::No, vbNo, QStringLiteral("否(&N)")},
         {QMessageBox::Cancel, vbCancel, QStringLiteral("取消")}},
        {{QMessageBox::Yes, vbYes, QStringLiteral("是(&Y)")}, {QMessageBox::No, vbNo, QStringLiteral("否(&N)")}},
        {{QMessageBox::Retry, vbRetry, QStringLiteral("重试(&R)")}, {QMessageBox::Cancel, vbCancel, QStringLiteral("取消")}},
    };
    // The same masking and fallback as defaultButton, so that the default it returns belongs to
    // the set shown here.
    int set = p.style & 7;
    if (set > 5) set = 0;
    const auto& bs = sets[set];
    int def = defaultButton(p.style);
    for (const B& b : bs) {
        QPushButton* btn = box.addButton(b.qt);
        btn->setText(b.caption);
        if (b.vb == def) box.setDefaultButton(btn);
    }
    if (bs.size() == 1 || set == 1 || set == 3 || set == 5) box.setEscapeButton(box.buttons().last());
    // Done before the height check, so the extra row is included in that measurement.
    keepTitleWhole(box);
    keepWithinScreen(box);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const B& b : bs)
        if (clicked == box.button(b.qt)) return {b.vb, {}};
    // 没按就回来了：程序正因注销结束（platform/window/signalend.h），不把缺省按钮当作回答
    for (int no : {vbCancel, vbNo, vbAbort})
        for (const B& b : bs)
            if (b.vb == no) return {no, {}};
    // Only the set with OK alone gets here, as the others contain Cancel, No or Abort.
    return {bs.front().vb, {}};
}

Answer showInput(const Prompt& p)
{
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(p.title);
    box.setLabelText(withNewlines(p.text));
    box.setTextValue(p.defaultText);
    box.setOkButtonText(QStringLiteral("确定"));
    box.setCancelButtonText(QStringLiteral("取消"));
    // The button tells Cancel from an accepted empty text, which inputbox_answer relies on.
    if (box.exec() != QDialog::Accepted) return {vbCancel, {}};
    return {vbOK, box.textValue()};
}

Answer showFile(const Prompt& p)
{
    QWidget* parent = QApplication::activeWindow();
    const QString filter = qtFileFilter(p.filter);
    QString file;
    switch (p.kind) {
    case Prompt::OpenFile: file = QFileDialog::getOpenFileName(parent, p.title, p.defaultText, filter); break;
    // 覆盖与否由调用方自己问
    case Prompt::SaveFile:
        file = QFileDialog::getSaveFileName(parent, p.title, p.defaultText, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
        break;
    default: file = QFileDialog::getExistingDirectory(parent, p.title, p.defaultText); break;
    }
    // Qt's file functions return an empty string on cancel, so no separate flag is needed.
    if (file.isEmpty()) return {vbCancel, {}};
    return {vbOK, file};
}

// 等窗口关掉、藏起来或被删掉
class UntilHidden : public QObject {
public:
    explicit UntilHidden(QEventLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide || e->type() == QEvent::Close) loop_.quit();
        // False lets the window go on to handle its own Hide and Close.
        return false;
    }

private:
    QEventLoop& loop_;
};

// 没有父窗口的模态窗口（如打印窗口）交给窗口管理器时说明它属于当前活动的窗口，窗口管理器就总把它放在
// 那个窗口上面。不说明时点一下主窗口，主窗口就盖住它，接下来的一次点击落在主窗口上，被模态挡掉
void keepAboveActiveWindow(QWidget* w)
{
    QWidget* active = QApplication::activeWindow();
    if (w->parentWidget() || !active || active == w) return;
    // Asking for winId creates the native window; before that windowHandle may be null and there
    // would be nothing to attach.
    w->winId();
    if (QWindow* handle = w->windowHandle(); handle && !handle->transientParent())
        handle->setTransientParent(active->windowHandle());
}

Answer showWindowModal(const Prompt& p)
{
    // The window may be deleted while its loop runs, so it is held by a QPointer and checked again
    // afterwards.
    QPointer<QWidget> w = p.window;
    keepAboveActiveWindow(w);
    if (auto* dlg = qobject_cast<QDialog*>(w.data())) {
        int r = dlg->exec();
        return {r, {}};
    }
    // A widget that has a parent would otherwise be shown inside it, and modality only applies to
    // windows.
    w->setWindowFlag(Qt::Window, true);
    w->setWindowModality(Qt::ApplicationModal);
    // Declared before the filter that refers to it, so the loop outlives the filter.
    QEventLoop loop;
    UntilHidden watch(loop);
    w->installEventFilter(&watch);
    // Deletion may come without a Hide reaching the filter, and the loop would then not end.
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    loop.exec();
    if (w) {
        // The filter is a local object, and the window may be shown again later without being
        // modal.
        w->removeEventFilter(&watch);
        w->setWindowModality(Qt::NonModal);
    }
    return {0, {}};
}

} // namespace

int titleBarWidth(const QString& title)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(title) + kTitleBarFrameWidth;
}

QString qtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split('|');
    QStringList out;
    // Parts are taken in pairs, so a description without a pattern at the end is dropped:
    // "A|*.a|B" gives "A (*.a)". An empty filter gives an empty string.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        // simplified collapses the double space left by "*.a; *.b".
        out << parts[i].trimmed() + QStringLiteral(" (") + patterns.simplified() + ')';
    }
    return out.join(QStringLiteral(";;"));
}

Answer showQtDialog(const Prompt& p)
{
    switch (p.kind) {
    case Prompt::MsgBox: return showMessage(p);
    case Prompt::InputBox: return showInput(p);
    case Prompt::OpenFile:
    case Prompt::SaveFile:
    case Prompt::Folder: return showFile(p);
    case Prompt::Modal: return showWindowModal(p);
    }
    return {vbCancel, {}};
}

} // namespace ui
