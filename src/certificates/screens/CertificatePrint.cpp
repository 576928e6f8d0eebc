#include "certificates/screens/CertificatePrint.h"

#include "app/AppContext.h"

namespace fx::cert {

void PrintCertificate(AppContext& ctx, const ViewerRecord& record, const QImage& photo, QWidget* viewer) {
    Q_UNUSED(photo);
    Q_UNUSED(viewer);
    const QString state = ctx.profile.StateCode.trimmed();
    switch (ctx.profile.CertificateFormat) {
    case 0:
        // The standard certificate on the report engine.
        return;
    case 1:
        if (state == QLatin1String("WB"))
            ctx.prompter.message(QStringLiteral("The West Bengal certificate is not available yet"),
                                 PromptIcon::Information);
        else if (record.result != QLatin1String("PASS"))
            ctx.prompter.message(QStringLiteral("The pre-printed rejection certificate is not available yet"),
                                 PromptIcon::Information);
        else
            ctx.prompter.message(QStringLiteral("The pre-printed certificate is not available yet"),
                                 PromptIcon::Information);
        return;
    case 2:
        ctx.prompter.message(QStringLiteral("The Kerala certificate with pre-printed text is not available yet"),
                             PromptIcon::Information);
        return;
    default:
        return;
    }
}

}  // namespace fx::cert
