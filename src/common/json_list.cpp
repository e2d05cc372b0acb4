/*
 * Encodes a string list as compact JSON text; an empty list gives [].
 */
#include "common/json_list.h"
#include <QJsonArray>
#include <QJsonDocument>

QString json_list(const QStringList& items)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(items)).toJson(QJsonDocument::Compact));
}
