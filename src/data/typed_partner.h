#pragma once
// 单位的编号框与名称框：用户最后键入的那个框说的是哪一个单位，另一个框只显示它。
// 键入编号：编号为它的那一行；键入名称：唯一叫它的那一行（两行同名时说不清是哪一个）。
#include <QString>

namespace lists {

enum class TypedBox { Code, Name };

struct TypedPartner {
    TypedBox box = TypedBox::Code;
    QString text;       // 那个框的文字
};

// 表里现在的那一行
struct PartnerRow {
    QString code, name;
};

} // namespace lists
