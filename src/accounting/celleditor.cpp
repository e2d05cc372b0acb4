#include "accounting/celleditor.h"
#include "platform/window/keys.h"
#include "platform/window/twips.h"
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <cstdlib>

namespace {

class CellEditorFilter : public QObject {
public:
    CellEditorFilter(QLineEdit* editor, std::function<void(int)> commit)
        : QObject(editor), editor_(editor), commit_(std::move(commit))
    {
        editor->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        using namespace platform;
        if (event->type() == QEvent::KeyPress) {
            const int key = vbKeyCode(static_cast<QKeyEvent*>(event));
            if (key == vbKeyReturn || key == vbKeyUp || key == vbKeyDown) {
                commit_(key);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            commit_(vbKeyReturn);
            return true;
        } else if (event->type() == QEvent::FocusOut) {
            QTimer::singleShot(0, editor_, [this] {
                if (!editor_->isHidden() && !editor_->hasFocus()) commit_(0);
            });
        }
        return false;
    }

private:
    QLineEdit* editor_;
    std::function<void(int)> commit_;
};

} // namespace

void bind_cell_editor(QLineEdit* editor, std::function<void(int keyCode)> commit)
{
    new CellEditorFilter(editor, std::move(commit));
}

void fit_grid(const QWidget* window, QWidget* grid)
{
    const int left = grid->x();
    grid->resize(std::max(0, window->width() - 2 * left - platform::twipsToPixels(150)),
                 std::abs(window->height() - grid->y() - platform::twipsToPixels(500)));
}
