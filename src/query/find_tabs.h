#pragma once
// 查询窗口的页表：页号 → 这一页（标题、过滤框、列、语句）。一页一个文件，加一页就是在这里加一行。
#include <QString>
#include <memory>

namespace query {

class frmfind;
class Tab;

inline constexpr int kTabCount = 15;
// 页的标题（页号 0..14）
QString tab_caption(int index);
// 这一页；还没有做的页为空（只有标题）
std::unique_ptr<Tab> make_tab(int index, frmfind* window);

} // namespace query
