/*
 * Builds tooltips from the model's tables: the caption as a title, the help, the default and, for
 * fields that are not whole numbers, how to write one.
 */
#include "ui/help_texts.h"

namespace quarnel {

namespace {

// The length is passed along because a string_view need not end in a null.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// "interface size :" → "Interface size"
QString Title(std::string_view caption) {
  QString title = Text(caption);
  while (title.endsWith(QLatin1Char(':')) || title.endsWith(QLatin1Char(' '))) title.chop(1);
  // A caption of only colons and spaces leaves no first letter to raise.
  if (!title.isEmpty()) title[0] = title[0].toUpper();
  return title;
}

}  // namespace

QString FieldToolTip(TField field, const QString& decimalSymbol) {
  const TFieldInfo& info = Info(field);
  QString tip = Title(info.Caption) + QStringLiteral(": ") + QString::fromStdString(FieldHelp(field)) +
                QStringLiteral(".\nDefault: ") +
                QString::fromStdString(DefaultText(field, decimalSymbol.toStdString()));
  if (info.Kind == TFieldKind::Integer) {
    tip += QStringLiteral(" (a whole number)");
  } else {
    // With a comma as symbol the example reads 1,5.
    tip += QStringLiteral(" (decimal symbol \"") + decimalSymbol + QStringLiteral("\", e.g. 1") + decimalSymbol +
           QStringLiteral("5 or 2e-3)");
  }
  return tip;
}

QString CheckBoxToolTip(TCheckBox box) {
  const TCheckBoxInfo& info = Info(box);
  // The default is fixed text, not read from the table.
  return Title(info.Caption) + QStringLiteral(": ") + Text(info.Help) + QStringLiteral(".\nDefault: off");
}

}  // namespace quarnel
