// Writes the record's two pages for a realistic fixture into a folder:
// certificate.html (one passed module) and shift-summary.html (a shift of
// sixty runs at three stations, ain0's distribution).
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <QTimeZone>

#include "records/ReportFile.h"
#include "records/ReportHtml.h"
#include "tests/support/RecordFixtures.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream err(stderr);
  if (app.arguments().size() != 2) {
    err << "usage: qr360-report-samples FOLDER\n";
    return 2;
  }
  const QDir folder(app.arguments()[1]);
  const QList<records::Run> shift = fixtures::Shift();
  const QDateTime since(QDate(2026, 3, 2), QTime(5, 0), Qt::UTC);
  const records::SummaryOptions options{since, since.addSecs(8 * 3600), QStringLiteral("ain0"),
                                        since.addSecs(8 * 3600 + 300)};
  const struct {
    const char* name;
    QString html;
  } pages[] = {{"certificate.html", records::CertificateHtml(fixtures::PassedRun())},
               {"shift-summary.html", records::ShiftSummaryHtml(shift, options)}};
  for (const auto& page : pages) {
    QString error;
    if (!records::WriteReport(folder.filePath(QLatin1String(page.name)), page.html, &error)) {
      err << error << '\n';
      return 1;
    }
  }
  return 0;
}
