/*
 * Records which partner box was typed in and tells whether a typed name now belongs to another
 * row.
 */
#pragma once
// 单位的编号框与名称框：用户最后键入的那个框说的是哪一个单位，另一个框只显示它。
// 键入编号：编号为它的那一行。键入名称：键入时编号框显示的那一行（shown），只在它还叫这个名称时；
// 编号框空着时是唯一叫它的那一行（两行同名时说不清是哪一个）。
#include <QString>

namespace lists {

enum class TypedBox { Code, Name };

// 表里现在的那一行
struct PartnerRow {
    QString code, name;
};

struct TypedPartner {
    TypedBox box = TypedBox::Code;
    QString text;       // 那个框的文字
    QString shown = {}; // 键入名称时编号框显示的编号：键入时认出的那一行；空为没有

    // now（表里现在叫这个名称的那一行）不是键入时编号框显示的那一行：显示的那一行已改了名
    bool movedFrom(const PartnerRow& now) const
    {
        // With shown "A01", a row coded "a01" hasn't moved but "B02" has. A typed code or an empty
        // shown gives false.
        return box == TypedBox::Name && !shown.isEmpty() && now.code.compare(shown, Qt::CaseInsensitive) != 0;
    }
};

// 键入的编号或名称在这一类单位（客户、供应商、往来单位）的资料里没有时的提示，各类都用它
inline QString notOnFileText(const QString& kind, const QString& typed)
{
    return QStringLiteral("%1资料里没有“%2”，请查对！").arg(kind, typed);
}

} // namespace lists
