#pragma once
// 钻取进综合查询窗口 frmfind 的一页（各窗口都经这里）：载入窗口（已载入时用它，过滤框保持原样）、
// 工号、把 boxes 的值写进这一页的框（名称与日期照原文字，单据编号为十进制整数的文字，复选框写 "0"/"1"）、
// 按这一页的查询、选中这一页、显示并前置。查询窗口正在填表时先叫停，填完后再做。
#include <QList>
#include <QString>
#include <utility>

using FindBoxes = QList<std::pair<QString, QString>>;

void find_drill(int tab, const FindBoxes& boxes, const QString& staffNumber);
