/*
 * Measures the controls of a window and reports layout faults as sentences. layoutFaults first
 * collects the visible placed controls, then checks each for position, text width and overlap.
 * shownText decides which controls have text to check at all; an empty result takes a control out
 * of the width and overlap tests.
 */
#include "support/layoutfaults.h"
#include "platform/window/keys.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace testsupport {

namespace {

// 窗口自己摆的控件：父控件是窗口、框或标签页这样的容器（组合控件里面的部件不算）
bool placedControl(const QWidget* w, const QWidget* window)
{
    const QWidget* p = w->parentWidget();
    if (!p || w->objectName().startsWith(QLatin1String("qt_"))) return false;
    if (p == window || qobject_cast<const QGroupBox*>(p)) return true;
    const QMetaObject* m = p->metaObject();
    // The meta-objects are compared for the exact class, so a plain QWidget or QFrame counts as a
    // container while a subclass, such as a composite control, does not. Names starting with qt_
    // mark Qt's internal widgets.
    return (m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject) && !p->objectName().startsWith(QLatin1String("qt_"));
}

QString shownText(const QWidget* w)
{
    // Labels with a picture or word wrap give no text, since a one-line width says nothing about
    // them.
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->pixmap().isNull() && !l->wordWrap() ? l->text() : QString();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return platform::plainCaption(b->text());
    return {};
}

// 文字要的宽度
int textWidth(const QWidget* w)
{
    // The size hint of these classes already includes margins and, for check boxes and radio
    // buttons, the indicator.
    if (qobject_cast<const QLabel*>(w) || qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return w->sizeHint().width();
    // The cast cannot fail here: the caller skips controls without shown text, and labels were
    // handled above. A 50 px caption with a 16 px icon needs 50 + 20 + 4 = 74 px.
    auto* b = qobject_cast<const QAbstractButton*>(w);
    const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    return w->fontMetrics().horizontalAdvance(shownText(w)) + icon + 4;
}

// 文字所在的矩形（父控件的坐标）
QRect textRect(const QWidget* w)
{
    const QString text = shownText(w);
    // Capped at the control's width, so text that is too long is not also reported as covered
    // outside its own control.
    const QSize size(std::min(w->fontMetrics().horizontalAdvance(text), w->width()), w->fontMetrics().height());
    Qt::Alignment align = Qt::AlignCenter;
    QRect area = w->rect();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        align = l->alignment();
        area = l->contentsRect();
    } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        // The text ends where the size hint ends, after the indicator. With a width of 120, a hint
        // of 80 and 60 px of text, it occupies x from 20 up to 80.
        align = Qt::AlignRight | Qt::AlignVCenter;
        area.setWidth(std::min(w->width(), w->sizeHint().width()));
    }
    return QStyle::alignedRect(w->layoutDirection(), align, size, area).translated(w->pos());
}

// 盖住别人的部分：标签是透明的，只有它的文字；别的控件整个
QRect coverRect(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w); l && !l->autoFillBackground())
        return shownText(w).isEmpty() ? QRect() : textRect(w);
    return w->geometry();
}

} // namespace

QStringList layoutFaults(QWidget* window)
{
    QStringList faults;
    QList<QWidget*> controls;
    // isVisibleTo asks whether a control would show if the window did, so the window itself need
    // not be on screen.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisibleTo(window) && placedControl(w, window)) controls << w;
    auto name = [](const QWidget* w) { return w->objectName().isEmpty() ? shownText(w) : w->objectName(); };
    for (QWidget* w : controls) {
        const QPoint at = w->mapTo(window, QPoint(0, 0));
        if (at.x() < 0 || at.y() < 0)
            faults << QStringLiteral("%1 starts outside at (%2,%3)").arg(name(w)).arg(at.x()).arg(at.y());
        if (shownText(w).isEmpty()) continue;
        if (textWidth(w) > w->width() + 1)
            faults << QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(name(w), shownText(w)).arg(textWidth(w)).arg(w->width());
        // 同一个容器里叠在它上面（后建或提到前面）的控件
        const QObjectList siblings = w->parentWidget()->children();
        // Shrunk by a pixel on each side so that controls merely touching the text are not
        // reported.
        const QRect text = textRect(w).adjusted(1, 1, -1, -1);
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            auto* other = qobject_cast<QWidget*>(siblings[i]);
            if (other && controls.contains(other) && coverRect(other).intersects(text))
                faults << QStringLiteral("%1 covers the text of %2").arg(name(other), name(w));
        }
    }
    return faults;
}

} // namespace testsupport
