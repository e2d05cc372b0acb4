#include "testcaller.h"
#include "platform/grid/flexgrid.h"

TestCaller::TestCaller(const QString& name)
{
    setObjectName(name);
    // Lets the window count as shown without appearing on the screen.
    setAttribute(Qt::WA_DontShowOnScreen);
    for (const char* c : {"cmbkh", "cmbkhbh", "cmbgys", "cmbgysbh", "cmbdwmc", "cmbdwbh", "cmblb", "cmbspkclb",
                          "cmbkhlb", "cmbgyslb", "cmbkhkh", "cmbfkddw", "cmbskddw"}) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromUtf8(c));
        // An editable box accepts text that is not in its list, and these lists are empty; without
        // this, setCurrentText would change nothing.
        box->setEditable(true);
    }
    for (const char* e : {"txtkhkhmc", "txtkhkhbh", "txtspbh", "txtbh", "txtwldwwldwmc", "txtwldwwldwbh"}) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromUtf8(e));
    }
    for (const char* l : {"txtdqgh", "lbfrom"}) {
        auto* lb = new QLabel(this);
        lb->setObjectName(QString::fromUtf8(l));
    }
    label(QStringLiteral("txtdqgh"))->setText(QStringLiteral("ADMIN"));
    msf = new platform::FlexGrid(this);
    msf->setObjectName(QStringLiteral("msf"));
}

void TestCaller::get_khxx(const QString& code, const QString& kind) { calls << "get_khxx(" + code + ',' + kind + ')'; }
void TestCaller::get_gysxx(const QString& code, const QString& kind) { calls << "get_gysxx(" + code + ',' + kind + ')'; }
void TestCaller::get_wldwxx(const QString& code, const QString& kind)
{
    calls << "get_wldwxx(" + code + ',' + kind + ')';
}
void TestCaller::txtbh_KeyDown(int keyCode, int shift)
{
    calls << QStringLiteral("txtbh_KeyDown(%1,%2)").arg(keyCode).arg(shift);
}
