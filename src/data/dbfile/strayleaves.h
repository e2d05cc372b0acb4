#pragma once
// 修复时，几张表的根页或内部页都坏了：没有树走到的叶页几张表都合得上（列数、缺口里的 rowid），
// 按各表完好的索引定下归哪张
#include "data/dbfile/pagewalk.h"
#include "data/dbfile/rowjudge.h"
#include <functional>
#include <memory>

// walk 的每个 strays() 的叶页归索引认得它的行（rowid 在索引里，键与索引的项合）最多的表；哪张表的索引都不认得时
// 归没有索引判断的表里最合的（列数、缺口里的行数），都有索引判断时归最合的（它的索引不认得的行读行时不取）。
// judgeFor 给出一张表的 RowJudge（判断的索引、列）；只为有这样的叶页的表调用
void settle_strays(pagefile::PageWalk& walk, const pagefile::PageFile& file, const std::function<std::unique_ptr<RowJudge>(int table)>& judgeFor);
