#pragma once
// 综合查询窗口的替身：登记成 "frmfind"，记下别的窗口经 find_drill 交来的每次钻取（页、框与值、工号），
// 什么也不查。析构时删掉替身窗口。
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <utility>
#include <vector>

class QLabel;

namespace testsupport {

struct FindDrillCall {
    int tab = -1;
    QList<std::pair<QString, QString>> boxes;   // 按写的次序
    QString staff;
    // With a name written twice the first value is returned; look at boxes to tell an absent box
    // from an empty one.
    QString box(const QString& name) const;     // 这个框的值；没写时为空
};

// 替身窗口：find_drill 先写工号标签 txtdqgh，再调 drill(页, 框名, 值)
class RecordingFind : public QWidget {
    Q_OBJECT
public:
    RecordingFind();
    Q_INVOKABLE void drill(int tab, const QStringList& boxes, const QStringList& values);

private:
    // Child of the window, which owns and deletes it.
    QLabel* staff_;
};

class FindDrillRecorder {
public:
    FindDrillRecorder();
    ~FindDrillRecorder();
    FindDrillRecorder(const FindDrillRecorder&) = delete;
    FindDrillRecorder& operator=(const FindDrillRecorder&) = delete;

    const std::vector<FindDrillCall>& calls() const;
    void clear();
};

} // namespace testsupport
