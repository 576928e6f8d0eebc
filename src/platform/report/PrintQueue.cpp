/*
 * Asks CUPS about a printer's queue and turns the reply into a reason for holding a job back.
 * queueState starts from defaults that let printing go ahead and changes them only on a successful
 * answer; without FX_HAVE_CUPS it returns them as they are. queueProblem makes no query and judges
 * only the state it is given.
 */
#include "platform/report/PrintQueue.h"

#ifdef FX_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace fx::report {

QueueState queueState(const QString& printer) {
    QueueState s;
#ifdef FX_HAVE_CUPS
    const QByteArray name = printer.toUtf8();
    char uri[HTTP_MAX_URI];
    // The coding flag escapes the name, so a space in it becomes %20.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     name.constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const wanted[] = {"printer-state", "printer-state-message",
                                         "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    ipp_t* answer = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"); // frees the request
    if (!answer) return s;
    // Codes up to this one are IPP's successes. After an error, known stays false; an attribute
    // absent from a good answer keeps its default.
    if (ippGetStatusCode(answer) <= IPP_STATUS_OK_CONFLICTING) {
        s.known = true;
        if (ipp_attribute_t* a = ippFindAttribute(answer, "printer-state", IPP_TAG_ENUM))
            s.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
        if (ipp_attribute_t* a = ippFindAttribute(answer, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            s.accepting = ippGetBoolean(a, 0) != 0;
        if (ipp_attribute_t* a = ippFindAttribute(answer, "printer-state-message", IPP_TAG_TEXT))
            s.message = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
    }
    ippDelete(answer);
#else
    Q_UNUSED(printer);
#endif
    return s;
}

QString queueProblem(const QString& printer, const QueueState& state) {
    QString problem;
    // Refusal outranks a stopped queue when both hold, and a message alone is no problem.
    if (!state.accepting)
        problem = QStringLiteral("the printer %1 does not accept jobs").arg(printer);
    else if (state.stopped)
        problem = QStringLiteral("the printer %1 is stopped").arg(printer);
    if (!problem.isEmpty() && !state.message.isEmpty()) problem += QStringLiteral(": ") + state.message;
    return problem;
}

} // namespace fx::report
