#include "common/partnercheck.h"
#include "data/lists_gys.h"
#include "data/lists_kh.h"
#include "platform/ui/prompt.h"
#include <QComboBox>

namespace {

// 只能选列表项的框放不进列表里没有的文字：那样的框保持原样
void putText(QComboBox* box, const QString& text)
{
    if (box->isEditable()) box->setEditText(text);
    else if (const int i = box->findText(text); i >= 0) box->setCurrentIndex(i);
}

template <class E>
void checkPair(lists::CachedList<E>& list, QComboBox* from, QComboBox* to, QString E::*key,
               QString E::*result, const char* message)
{
    const QString text = from->currentText();
    if (text.isEmpty()) return;
    if (const int i = list.findTyped(key, text)) {    // 别的电脑刚加的也认
        putText(to, list.at(i).*result);
        return;
    }
    ui::msgbox(QString::fromUtf8(message), ui::vbOKOnly, QStringLiteral("提示"));
    from->setFocus();
}

} // namespace

void check_gysmc(QComboBox* nameBox, QComboBox* codeBox)
{
    checkPair(g_gysxx, nameBox, codeBox, &Gys::mc, &Gys::bh, "输入的供应商有误，请查对！");
}

void check_gysbh(QComboBox* nameBox, QComboBox* codeBox)
{
    checkPair(g_gysxx, codeBox, nameBox, &Gys::bh, &Gys::mc, "输入的供应商编号有误，请查对！");
}

void check_khmc(QComboBox* nameBox, QComboBox* codeBox)
{
    checkPair(g_khxx, nameBox, codeBox, &Kh::mc, &Kh::bh, "输入的客户有误，请查对！");
}

void check_khbh(QComboBox* nameBox, QComboBox* codeBox)
{
    checkPair(g_khxx, codeBox, nameBox, &Kh::bh, &Kh::mc, "输入的客户编号有误，请查对！");
}
