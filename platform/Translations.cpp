/*
 * Switches Qt's own texts and formats to German and puts a proxy model into a file dialog so that
 * sizes and dates follow the default locale. UseGermanFormats sets that process-wide default, and
 * the proxy reads it whenever a view asks for a cell.
 */
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool LoadGermanQtTexts()
{
    // The application becomes the parent and owns the translator once loading has succeeded.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

char UseGermanFormats()
{
    const QString mark = QLocale::system().decimalPoint();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A mark other than the point gives a comma, so the result is one of two characters.
    return mark == QLatin1String(".") ? '.' : ',';
}

namespace {
class DefaultLocaleColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        // In QFileSystemModel column 1 is the size and column 3 the date.
        if (role != Qt::DisplayRole || !files || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == 3)
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        // A folder keeps the base model's text, as it has no file size to format.
        if (files->isDir(source))
            return QIdentityProxyModel::data(index, role);
        return QLocale().formattedDataSize(files->size(source));
    }
};
} // namespace

void UseDefaultLocaleInFileDialog(QFileDialog& dialog)
{
    dialog.setProxyModel(new DefaultLocaleColumns(&dialog));
}
