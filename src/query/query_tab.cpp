#include "query/query_tab.h"
#include "data/db.h"
#include "dialogs/frmdate.h"
#include "masterdata/frmadd.h"
#include "platform/dao/convention.h"
#include "platform/grid/flexgrid.h"
#include "platform/ui/prompt.h"
#include "platform/window/controls.h"
#include "platform/window/cursor.h"
#include "platform/window/registry.h"
#include "print/frmprn.h"
#include "query/frmfind.h"
#include "query/tabs.h"
#include <QComboBox>
#include <QEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace query {

using platform::addControl;

Tab::Tab(frmfind* window, const QString& caption, const QString& printTitle)
    : QObject(window), caption(caption), w(window), printTitle_(printTitle)
{
}

void Tab::create(QWidget* tabPage)
{
    page = tabPage;
    build();
    if (cmdfind) connect(cmdfind, &QPushButton::clicked, this, [this] { find(); });
    if (cmdprn) connect(cmdprn, &QPushButton::clicked, this, [this] { print(); });
    if (msf) connect(msf, &platform::FlexGrid::clicked, this, [this] { msf_Click(); });
    // 框里按回车由窗口交给缺省按钮（这一页的查询，frmfind.h），一次回车只查一次
}

void Tab::grid_init()
{
    fixed_.reset();
    marks_.reset(0);
    marks_.forget_anchor();
    report::set_header(msf, columns());
    for (int c : left_aligned()) msf->setColAlignment(c, platform::flexAlignLeftTop);
}

int Tab::next_number() const { return msf->rows(); }

void Tab::add_total(const report::Row& r, const QColor& colour)
{
    add(r);
    const int last = msf->rows() - 1;
    fixed_.markFixed(last);
    report::colour_row(msf, last, colour);
}

void Tab::fill(report::FillRun& run, dao::Recordset& rs)
{
    for (int i = 1; !rs.eof(); ++i, rs.moveNext()) {
        if (!run.step(i)) break;
        if (auto r = row(rs)) {
            add(*r);
            added(rs);
        }
    }
    after_rows();
}

void Tab::find()
{
    if (w->filling()) return;
    std::optional<Statement> st;
    {
        platform::WaitCursor wait;
        if (!append_mode()) grid_init();
        st = statement();
    }
    if (!st) return;
    bool found = false, read = false;
    {
        report::FillRun run(msf, w->fill_locks(), true);
        w->begin_fill(&run);
        read = dao::guarded(dao::Reads, [&] {
            dao::Database db = openMain();
            dao::Recordset rs = db.openRecordset(st->sql, dao::dbOpenSnapshot, st->params);
            if (rs.eof()) return;
            found = true;
            // 行逐行读来加（不先把几十万行全取进内存）；总数不另数（那要把语句再跑一遍），进度只显示读到第几行
            run.start(dialogs::ProcRun::kUnknownTotal);
            fill(run, rs);
        });
        w->begin_fill(nullptr);
    }
    // 读失败时只有错误的消息：没读完不是“找不到”
    if (read && !found && !none_message().isEmpty())
        ui::msgbox(none_message(), ui::vbOKOnly, QStringLiteral("提示"));
    after_find();
    if (marking_) {
        marks_.reset(msf->rows() - 1);
        marks_.forget_anchor();
    }
    if (msf->rows() > 1) {
        msf->setFocus();
        msf->setRow(1);
        msf->setCol(0);
        msf->setColSel(msf->cols() - 1);
    }
    w->end_fill();
}

void Tab::print()
{
    if (w->filling()) return;
    QCoreApplication::processEvents();
    frmprn f;
    f.get_data(msf, PrnColumns::EveryVisible, printTitle_, print_subtitle(), QString());
    ui::showModal(&f);
}

void Tab::msf_Click()
{
    if (w->filling()) return;
    if (msf->mouseRow() != 0) {
        if (marking_) mark_click();
        return;
    }
    report::sort_by_column(msf, columns(), fixed_, msf->mouseCol());
    if (marking_)   // 标记随行的颜色移动
        for (int r = 1; r < msf->rows(); ++r) marks_.set(r, msf->cellBackColor(r, 1) == kMarkColour);
    sorted();
}

void Tab::enable_marks() { marking_ = true; }

void Tab::colour_mark(int row, bool on)
{
    for (int c = 1; c < msf->cols(); ++c) msf->setCellBackColor(row, c, on ? kMarkColour : QColor());
}

void Tab::clear_marks()
{
    for (int r = 1; r < msf->rows() && r <= marks_.rows(); ++r)
        if (marks_.marked(r)) colour_mark(r, false);
    marks_.reset(0);
}

void Tab::mark_click()
{
    masterdata::click_marks(*msf, marks_, [this](int row, bool on) { colour_mark(row, on); });
}

QLabel* Tab::label(const QString& text, int left, int top, int width)
{
    auto* l = addControl<QLabel>(page, "", left, top + 30, width, 270);
    l->setText(text);
    return l;
}

QLineEdit* Tab::box(const char* name, const QString& caption, int left, int top, int width, int captionWidth)
{
    if (!caption.isEmpty()) label(caption, left - captionWidth, top, captionWidth);
    return addControl<QLineEdit>(page, name, left, top, width, 300);
}

QComboBox* Tab::combo(const char* name, const QString& caption, int left, int top, int width, bool editable,
                      int captionWidth)
{
    if (!caption.isEmpty()) label(caption, left - captionWidth, top, captionWidth);
    auto* c = addControl<QComboBox>(page, name, left, top, width, 300);
    c->setEditable(editable);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QLineEdit* Tab::code_box(const char* name, QComboBox* partner)
{
    auto* e = addControl<QLineEdit>(page, name, 0, 0, 100, 300);
    e->hide();
    connect(partner, &QComboBox::currentTextChanged, e, &QLineEdit::clear);
    return e;
}

QPushButton* Tab::button(const char* name, const QString& text, int left, int top, int width)
{
    auto* b = addControl<QPushButton>(page, name, left, top, width, 375);
    b->setText(text);
    b->setAutoDefault(false);
    return b;
}

QToolButton* Tab::picker(const char* name, int left, int top)
{
    auto* b = addControl<QToolButton>(page, name, left, top, 330, 300);
    b->setText(QStringLiteral("…"));
    return b;
}

QLineEdit* Tab::date_box(const char* name, const char* img, const QString& caption, int left, int top,
                         int captionWidth)
{
    QLineEdit* e = box(name, caption, left, top, 1700, captionWidth);
    QToolButton* i = picker(img, left + 1730, top);
    // 图片的位置从选项卡算起；结束日期的日历超出下边时离下边 200，开始日期 100
    const int bottomMargin = QByteArray(img).endsWith('2') ? 200 : 100;
    connect(i, &QToolButton::clicked, this,
            [this, i, e, bottomMargin] { frmdate::popup(i, e, 1500, true, bottomMargin, w->SSTab1); });
    return e;
}

void Tab::place_grid(const char* name, int top, int left)
{
    msf = addControl<platform::FlexGrid>(page, name, left, top, 11745 - left, 4000);
}

void Tab::refill(QComboBox* c, int count, const QString& (*item)(int))
{
    c->clear();
    for (int i = 1; i <= count; ++i) c->addItem(item(i));
    c->setCurrentIndex(-1);
    c->setEditText(QString());
}

void Tab::open_goods(const QString& code)
{
    auto* f = platform::loadWindow<frmadd>(QStringLiteral("frmadd"));
    if (!f) return;
    f->txtdqgh->setText(w->txtdqgh->text().toUpper());
    f->txtbh->setText(code);
    f->get_spxx(code);
    platform::showWindow(f, platform::Raise::Yes);
}

void Tab::on_double_click(QWidget* control, std::function<void()> fn)
{
    doubleClicks_.insert(control, std::move(fn));
    control->installEventFilter(this);
}

bool Tab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (auto it = doubleClicks_.find(watched); it != doubleClicks_.end()) {
            it.value()();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace query
