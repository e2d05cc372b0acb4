/*
 * Shows a category tree in a modal window and writes the chosen category back to the window that
 * opened it. The design passed to the constructor supplies the title, the tree filler, the name
 * lookup and the contexts. open stores the caller's context in a hidden label, and choose later
 * uses that text to find the target to fill.
 */
#include "dialogs/categorypicker.h"
#include "platform/window/controls.h"
#include "platform/window/keys.h"
#include "platform/window/tree.h"
#include "platform/ui/prompt.h"
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTreeWidget>
#include <cstdlib>

// Outlives the window, so the next picker can preselect the last chosen code.
QString g_lb_sc_lbbh;

namespace dialogs {

namespace {
constexpr int kTreeLeft = 0;
constexpr int kTreeTop = 630;
}

// The one box serves as both the name box and the focus target, under each of the given contexts.
PickTable combo_contexts(const QStringList& contexts, const QString& box, const QString& window)
{
    PickTable t;
    for (const QString& c : contexts) t << PickTarget{.context = c, .window = window, .nameBox = box, .focus = box};
    return t;
}

CategoryPicker::CategoryPicker(CategoryPickerDesign design, QWidget* parent) : QDialog(parent), d_(std::move(design))
{
    setObjectName(QString::fromUtf8(d_.name));
    setWindowTitle(d_.caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    resize(platform::twipsToPixels(9255), platform::twipsToPixels(7905));
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    lbmain = platform::addControl<QLabel>(this, "lbmain", 180, 135, 3600, 450);
    lbmain->setText(d_.caption);
    const QFont big = platform::titleFont(font());
    lbmain->setFont(big);
    txtdqgh = platform::addControl<QLabel>(this, "txtdqgh", 7500, 180, 1500, 450);
    txtdqgh->setFont(big);
    lbfrom = platform::addControl<QLabel>(this, "lbfrom", 4000, 180, 1500, 300);
    lbfrom->hide();
    tv = platform::addControl<QTreeWidget>(this, "tv", kTreeLeft, kTreeTop, 9105, 6800);
    tv->setHeaderHidden(true);
    connect(tv, &QTreeWidget::itemDoubleClicked, this, [this] { choose(); });
    // Lets eventFilter see the tree's key presses before the tree handles them.
    tv->installEventFilter(this);

    // 载入
    d_.fillTree(tv);
    const QString code = g_lb_sc_lbbh;
    // The tree must be filled before this search. Both key prefixes are tried, and if both nodes
    // exist the '=' one ends up current.
    if (d_.selectRemembered && !code.isEmpty())
        for (const QString& key : {'_' + code, '=' + code})
            if (QTreeWidgetItem* node = platform::findNode(tv, key)) tv->setCurrentItem(node);
}

void CategoryPicker::choose()
{
    const QList<QTreeWidgetItem*> sel = tv->selectedItems();
    if (sel.isEmpty()) return;
    const QString code = platform::nodeCode(sel.first());
    const QString name = d_.lookup(code);
    // Remembered before the context is looked up, so an unknown context still records the code but
    // leaves the window open.
    g_lb_sc_lbbh = code;
    const PickTarget* t = find_context(d_.contexts, lbfrom->text());
    if (!t) return;
    // The pointer turns null if the caller is destroyed during the steps below. Qt defers the
    // deletion caused by WA_DeleteOnClose, so this object outlasts close().
    QPointer<QWidget> caller = caller_;
    write_back(*t, caller, code, name);
    close();
    after_write(*t, caller, code);
}

void CategoryPicker::open(CategoryPicker* picker, QWidget* caller, const QString& context)
{
    // The picker must be allocated with new, as closing deletes it.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->lbfrom->setText(context);
    if (caller) {
        if (auto* staff = caller->findChild<QLabel*>(QStringLiteral("txtdqgh"))) picker->txtdqgh->setText(staff->text());
        // Replaces the screen-centred position set by the constructor.
        if (picker->d_.centreOnOwner)
            picker->move(caller->mapToGlobal(caller->rect().center()) - picker->rect().center());
    }
    picker->GET_FRM(caller);
    ui::showModal(picker);
}

bool CategoryPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tv && event->type() == QEvent::KeyPress && d_.enterChooses &&
        platform::vbKeyCode(static_cast<QKeyEvent*>(event)) == platform::vbKeyReturn) {
        choose();
        // Consumes the Return key so that the tree doesn't act on it as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Qt holds back resize events until a hidden widget is shown, so tv exists here although the
// constructor resizes before creating it.
void CategoryPicker::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const QRect frame = frameGeometry();
    const int w = platform::pixelsToTwips(frame.width()) - 2 * kTreeLeft - 150;
    // A frame 8000 twips high gives 8000 - 630 - 500 = 6870. Below 1130 the difference turns
    // negative, and abs keeps the height from being so.
    const int h = std::abs(platform::pixelsToTwips(frame.height()) - kTreeTop - 500);
    tv->resize(std::max(0, platform::twipsToPixels(w)), platform::twipsToPixels(h));
}

} // namespace dialogs
