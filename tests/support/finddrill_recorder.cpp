#include "support/finddrill_recorder.h"
#include "platform/window/registry.h"
#include <QLabel>

namespace testsupport {

namespace {

std::vector<FindDrillCall>& recorded()
{
    static std::vector<FindDrillCall> calls;
    return calls;
}

} // namespace

RecordingFind::RecordingFind() : staff_(new QLabel(this)) { staff_->setObjectName(QStringLiteral("txtdqgh")); }

void RecordingFind::drill(int tab, const QStringList& boxes, const QStringList& values)
{
    FindDrillCall call{tab, {}, staff_->text()};
    // A box without a matching value is recorded with an empty one, because value(i) tolerates an
    // index past the end.
    for (int i = 0; i < boxes.size(); ++i) call.boxes.append({boxes[i], values.value(i)});
    recorded().push_back(call);
}

QString FindDrillCall::box(const QString& name) const
{
    for (const auto& [n, v] : boxes)
        if (n == name) return v;
    return QString();
}

FindDrillRecorder::FindDrillRecorder()
{
    recorded().clear();
    platform::registerWindow(QStringLiteral("frmfind"), platform::Instancing::Single, [] { return new RecordingFind; });
}

FindDrillRecorder::~FindDrillRecorder()
{
    // The window is deleted here rather than left loaded for the next test.
    delete platform::loadedWindow(QStringLiteral("frmfind"));
    recorded().clear();
}

const std::vector<FindDrillCall>& FindDrillRecorder::calls() const { return recorded(); }

void FindDrillRecorder::clear() { recorded().clear(); }

} // namespace testsupport
