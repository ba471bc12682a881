#pragma once
// The tooltips of the fields and check boxes, made from the model's table
// of them: what the value does, its default and how a number is written.
#include <QString>

#include "model/parameters.h"

namespace quarnel {

QString FieldToolTip(TField field, const QString& decimalSymbol);
QString CheckBoxToolTip(TCheckBox box);

}  // namespace quarnel
