/*
 * Declares a caller window whose controls are looked up by object name and whose procedures are
 * recorded as text, in call order. The lookups return null for an unknown name or another control
 * type.
 */
#pragma once
// 打开选择窗口的测试窗口：带着各情境写回的控件（按控件名），记下被调用的过程。
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace platform {
class FlexGrid;
}

class TestCaller : public QWidget {
    Q_OBJECT
public:
    explicit TestCaller(const QString& name = QStringLiteral("frmtestcaller"));

    QComboBox* combo(const QString& name) const { return findChild<QComboBox*>(name); }
    QLineEdit* edit(const QString& name) const { return findChild<QLineEdit*>(name); }
    QLabel* label(const QString& name) const { return findChild<QLabel*>(name); }
    platform::FlexGrid* msf;

    QStringList calls;                // "get_khxx(K001,编号)"、"txtbh_KeyDown(13,0)"

    // Q_INVOKABLE and the QString parameters let this be called by name through Qt's meta-object
    // system, without knowing the class.
    Q_INVOKABLE void get_khxx(const QString& code, const QString& kind);
    Q_INVOKABLE void get_gysxx(const QString& code, const QString& kind);
    Q_INVOKABLE void get_wldwxx(const QString& code, const QString& kind);
    Q_INVOKABLE void txtbh_KeyDown(int keyCode, int shift);
};
