#include "shell/screens/FrmIniError.h"

#include "shell/MDIForm1.h"
#include "shell/ScreenHelpers.h"
#include "station/AppContext.h"
#include "store/LegacyFiles.h"

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

namespace fx {

namespace {

QString quoted(const QString& s) {
    return u'"' + QDir::toNativeSeparators(s) + u'"';
}

QLabel* line(QWidget* parent, const QString& name, const QString& text, int pt, const QColor& colour) {
    return MakeBoldLabel(parent, name, text, pt, colour, Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

FrmIniError::FrmIniError(AppContext& ctx, QWidget* parent)
    : Screen(ctx, QStringLiteral("FrmIniError"), parent) {
    setBackground(Qt::black);
    const StationFolder& f = ctx.folder;
    const QString mainName = QString::fromLatin1(StationFolder::kMainDbName);
    const QString imageName = QString::fromLatin1(StationFolder::kImageDbName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(60, 40, 60, 40);
    layout->addWidget(MakeBoldLabel(this, QStringLiteral("LbError"), QStringLiteral("ERROR"), 48, Qt::red));
    layout->addSpacing(30);
    layout->addWidget(line(this, QStringLiteral("Label1"),
                           QStringLiteral("* Make Sure that the following files are in the correct location"),
                           16, Qt::white));
    layout->addSpacing(10);
    layout->addWidget(line(
        this, QStringLiteral("Label2"),
        QStringLiteral("1. %1 in %2 and %3").arg(quoted(mainName), quoted(f.dataDir()), quoted(f.trashDir())),
        14, Qt::white));
    layout->addWidget(line(this, QStringLiteral("Label3"),
                           QStringLiteral("2. %1 in %2 and %3")
                               .arg(quoted(imageName), quoted(f.dataDir()), quoted(f.trashDir())),
                           14, Qt::white));
    layout->addWidget(
        line(this, QStringLiteral("Label4"),
             QStringLiteral("3. Folder %1 in %2").arg(quoted(QStringLiteral("photo")), quoted(f.root())), 14,
             Qt::white));
    // A folder moved over from the old program holds its databases and none of ours: say how to import them.
    const LegacyFiles old = FindLegacyFiles(f.root());
    if (old.any() && HoldsNoStationDatabases(f.root())) {
        QStringList files;
        for (const QString& p : old.present())
            files << quoted(p);
        layout->addSpacing(20);
        layout->addWidget(line(this, QStringLiteral("LbLegacy"),
                               QStringLiteral("The folder holds the old program's databases %1")
                                   .arg(files.join(QStringLiteral(", "))),
                               14, Qt::cyan));
        layout->addWidget(
            line(this, QStringLiteral("LbImport"),
                 QStringLiteral("Import them into a new station with: fumetrix --import-legacy %1 "
                                "NEW_FOLDER, then start it with: fumetrix --station NEW_FOLDER")
                     .arg(quoted(f.root())),
                 14, Qt::cyan));
    }
    layout->addSpacing(30);
    layout->addWidget(
        line(this, QStringLiteral("Label5"), QStringLiteral("Press any \"key\" to exit"), 16, Qt::yellow));
    layout->addStretch();
    enableKeyPreview();
}

bool FrmIniError::previewKey(QKeyEvent*) {
    if (frame()) frame()->endProgram();
    return true;
}

} // namespace fx
