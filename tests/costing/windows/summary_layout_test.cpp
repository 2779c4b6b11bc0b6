// The summary's columns with the longest values the program writes (a Korean costing with twelve-
// digit savings, the longest coil code and size): in the window as the X server shows it (xvfb-run
// in scripts/test), on the printed page and in the saved rich-text file as LibreOffice lays it
// out, every value starts at one place, every unit at another, and nothing runs past the rule.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <algorithm>
#include <map>
#include <vector>

#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "common/qt/settings.h"
#include "costing/costing_state.h"
#include "costing/payback/payback_fakes.h"
#include "costing/windows/frmSummary.h"
#include "costing/windows/links.h"
#include "docx/docx_test_util.h"
#include "engine/memory_form.h"
#include "support/fake_dialogs.h"
#include "summary_fixture.h"

namespace qbk {
namespace {

using engine::MemoryForm;
namespace fs = std::filesystem;

// A value line of the report: its entry, and its label, value and unit as words.
struct ValueLine {
    int entry;
    QStringList label, value, unit;
};

// A word as pdftotext places it on its page, in points.
struct Word {
    int page;
    double xMin, yMin, xMax;
    QString text;
};

class SummaryLayout : public test::SummaryTest {
protected:
    void SetUp() override {
        test::SummaryTest::SetUp();
        for (const auto& [box, text] : std::vector<std::pair<const char*, const char*>>{
                 {"txtDBSupplyOn", "-29.9"},          {"txtWBSupplyOn", "-29.9"},
                 {"txtRHSupplyOn", "100"},            {"txtDBSupplyOff", "-12.3"},
                 {"txtWBSupplyOff", "-14.5"},         {"txtRHSupplyOff", "100"},
                 {"txtDBExtractOn", "99.9"},          {"txtDBExtractOff", "88.8"},
                 {"txtAirVolSupplyVertical", "100"},  {"txtAirVolExtractVertical", "99.96"},
                 {"txtFaceVelSupplyVertical", "26.67"}, {"txtFaceVelExtractVertical", "26.67"},
                 {"cmbFinMaterial", "Blygold Coated Aluminium"}, {"cmbFinType", "Louvre"},
                 {"cmbFPI", "12"},                    {"cmbNoRows", "16"},
                 {"txtPDHPSupply", "9999"},           {"txtPDHPExtract", "9999"},
                 {"txtCoilCode", "12TVKX12.16-66Tx2500/2500"}})
            main.set(box, text);
        costing.texts = {{"cmbCountry", "Korea"},
                         {"txtTubesHigh", "66"},
                         {"txtFinnedHeightSupply", "2518"},
                         {"txtFinnedLengthSupply", "2500"},
                         {"txtFinnedHeightExtract", "2518"},
                         {"txtFinnedLengthExtract", "2500"},
                         {"cmbCasingMaterial", "Stainless Steel"},
                         {"cmbDrainpanType", "Standard Drainpan"},
                         {"txtExchangeRate", "1834.5678"},
                         {"txtEnergyCost", "999.999999"},
                         {"txtAnnualRunHours", "8760"},
                         {"txtSelectedBinCountry", "Saudi Arabia - Riyadh"},
                         {"txtAnnualEnergySaving", "136656000"},
                         {"txtAnnualEnergyCostSaving", "136656000000"},
                         {"txtPayBackCost", "99999"},
                         {"txtSize", "2750x2724x820"},
                         {"txtWeight", "99999"},
                         {"txtExWorksPriceSterling", "99999999"},
                         {"txtExWorksPriceForeign", "183456780000"}};
        costing.checks = {{"optBinPayback", true}, {"chkEliminators", true}, {"chkDPCaseMat", true}};
    }

    // The report's lines that have a value, with their words.
    static std::vector<ValueLine> ValueLines() {
        const summary::SummaryTable t = frmSummary::BuildFromWindows();
        std::vector<ValueLine> lines;
        auto words = [](const std::string& s) {
            return QString::fromStdString(s).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        };
        for (int i = 0; i < t.SummaryLineNo; ++i) {
            const summary::SummaryEntry& e = t.entries[static_cast<size_t>(i)];
            if (!e.value.empty()) lines.push_back({i, words(e.label), words(e.value), words(e.unit)});
        }
        return lines;
    }
    static int SeparatorEntry() {
        const summary::SummaryTable t = frmSummary::BuildFromWindows();
        for (int i = 0; i < t.SummaryLineNo; ++i)
            if (t.entries[static_cast<size_t>(i)].label == std::string(78, '-')) return i;
        return -1;
    }

    // The words of every page of a PDF file, in reading order.
    static std::vector<Word> PdfWords(const fs::path& pdf) {
        const std::string html = docx::test::Shell("pdftotext -bbox " + docx::test::Quote(pdf) + " - 2>/dev/null");
        static const QRegularExpression word(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
        std::vector<Word> out;
        const QStringList pages = QString::fromStdString(html).split(QStringLiteral("<page "));
        for (int page = 1; page < pages.size(); ++page)
            for (auto it = word.globalMatch(pages[page]); it.hasNext();) {
                const auto m = it.next();
                QString text = m.captured(4);
                text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
                out.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), text});
            }
        return out;
    }

    // On a laid-out page: each value line found whole on one line of words; the values start at
    // one place, the units at another, past the end of the labels and values before them, and
    // no word runs past the rule. `where` names the layout in the failures.
    static void ExpectColumnsOnPage(const std::vector<Word>& words, const char* where) {
        // By page and the top of the line, to a tenth of a point.
        std::map<std::pair<int, long>, std::vector<Word>> rows;
        for (const Word& w : words) rows[{w.page, std::lround(w.yMin * 10)}].push_back(w);
        std::vector<std::vector<Word>> lines;
        for (auto& [y, row] : rows) {
            std::sort(row.begin(), row.end(), [](const Word& a, const Word& b) { return a.xMin < b.xMin; });
            lines.push_back(row);
        }
        double ruleEnd = -1, left = 1e9;
        for (const auto& line : lines) {
            left = std::min(left, line.front().xMin);
            if (line.size() == 1 && line[0].text == QString(78, '-')) ruleEnd = line[0].xMax;
        }
        ASSERT_GT(ruleEnd, 0) << where << ": no rule found";
        std::vector<double> valueStarts, unitStarts;
        for (const ValueLine& v : ValueLines()) {
            const QStringList expected = v.label + v.value + v.unit;
            const std::vector<Word>* found = nullptr;
            for (const auto& line : lines) {
                QStringList texts;
                for (const Word& w : line) texts << w.text;
                if (texts == expected) found = &line;
            }
            ASSERT_NE(found, nullptr) << where << ": no line reads " << expected.join(' ').toStdString();
            const std::vector<Word>& line = *found;
            const size_t valueAt = static_cast<size_t>(v.label.size());
            const size_t unitAt = valueAt + static_cast<size_t>(v.value.size());
            const std::string shown = expected.join(' ').toStdString();
            EXPECT_LT(line[valueAt - 1].xMax, line[valueAt].xMin - 2) << where << ": " << shown;
            valueStarts.push_back(line[valueAt].xMin);
            if (!v.unit.isEmpty()) {
                EXPECT_LT(line[unitAt - 1].xMax, line[unitAt].xMin - 2) << where << ": " << shown;
                unitStarts.push_back(line[unitAt].xMin);
            }
            EXPECT_LE(line.back().xMax, ruleEnd + 0.5) << where << ": " << shown << " runs past the rule";
        }
        // A glyph's side bearing moves a word's box by a fraction of a point.
        const auto [vMin, vMax] = std::minmax_element(valueStarts.begin(), valueStarts.end());
        const auto [uMin, uMax] = std::minmax_element(unitStarts.begin(), unitStarts.end());
        EXPECT_LT(*vMax - *vMin, 1.0) << where << ": values from " << *vMin << " to " << *vMax;
        EXPECT_LT(*uMax - *uMin, 1.0) << where << ": units from " << *uMin << " to " << *uMax;
        EXPECT_NEAR(*vMin - left, summary::kSummaryTabStopsPt[1], 1.5) << where;
        EXPECT_NEAR(*uMin - left, summary::kSummaryTabStopsPt[2], 1.5) << where;
    }
};

// The window as the X server shows it: in every value line, the label's ink ends before the first
// stop, the value's begins at the second, the unit's at the third, and none passes the rule.
TEST_F(SummaryLayout, TheLongestValuesLineUpInTheWindow) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    frmSummary* w = FormInstance<frmSummary>::get();
    w->resize(900, 760);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTextEdit* box = w->RichTextBox1;
    QTextDocument* doc = box->document();
    // The lines from the first separator before the values to the last value in view.
    const std::vector<ValueLine> lines = ValueLines();
    const int first = 36, last = lines.back().entry + 1;
    const QRectF top = doc->documentLayout()->blockBoundingRect(doc->findBlockByNumber(first));
    box->verticalScrollBar()->setValue(static_cast<int>(top.top()));
    const int scroll = box->verticalScrollBar()->value();
    const QRectF bottom = doc->documentLayout()->blockBoundingRect(doc->findBlockByNumber(last));
    ASSERT_LE(bottom.bottom() - scroll, box->viewport()->height()) << "the window shows too few lines";
    box->viewport()->repaint();
    const QPoint at = box->viewport()->mapTo(w, QPoint(0, 0));
    const QImage image = w->screen()
                             ->grabWindow(w->winId(), at.x(), at.y(), box->viewport()->width(), box->viewport()->height())
                             .toImage();
    ASSERT_FALSE(image.isNull());
    QDir().mkpath(QBK_SCREENSHOT_DIR);
    image.save(QDir(QBK_SCREENSHOT_DIR).filePath("frmSummary-longest-values.png"));

    // Columns holding ink in a line's band of rows.
    auto inked = [&](int entry) {
        const QRectF r = doc->documentLayout()->blockBoundingRect(doc->findBlockByNumber(entry));
        std::vector<int> columns;
        for (int x = 0; x < image.width(); ++x)
            for (int y = std::max(0, int(r.top()) - scroll); y < std::min(image.height(), int(r.bottom()) - scroll); ++y)
                if (qGray(image.pixel(x, y)) < 128) {
                    columns.push_back(x);
                    break;
                }
        return columns;
    };
    const double margin = doc->documentMargin();
    const double dpi = box->logicalDpiX();
    const double t1 = margin + summary::kSummaryTabStopsPt[0] * dpi / 72;
    const double t2 = margin + summary::kSummaryTabStopsPt[1] * dpi / 72;
    const double t3 = margin + summary::kSummaryTabStopsPt[2] * dpi / 72;
    const std::vector<int> rule = inked(SeparatorEntry() > first ? SeparatorEntry() : 40);
    ASSERT_FALSE(rule.empty());
    for (const ValueLine& v : lines) {
        if (v.entry < first) continue;
        const std::vector<int> ink = inked(v.entry);
        const std::string shown = (v.label + v.value + v.unit).join(' ').toStdString();
        ASSERT_FALSE(ink.empty()) << shown;
        // Ink after the label: the first column past the first stop.
        const auto value = std::find_if(ink.begin(), ink.end(), [&](int x) { return x >= t1; });
        ASSERT_NE(value, ink.end()) << shown;
        EXPECT_GE(*value, int(t2) - 1) << shown << ": the label runs past the first stop";
        EXPECT_LE(*value, int(t2) + 3) << shown << ": the value starts at " << *value << ", the stop is " << t2;
        if (!v.unit.isEmpty()) {
            const auto unit = std::find_if(ink.begin(), ink.end(), [&](int x) { return x >= t3 - 2; });
            ASSERT_NE(unit, ink.end()) << shown;
            EXPECT_LE(*unit, int(t3) + 3) << shown << ": the unit starts at " << *unit << ", the stop is " << t3;
            EXPECT_GE(*unit, int(t3) - 1) << shown << ": the value runs into the unit column";
        }
        EXPECT_LE(ink.back(), rule.back() + 1) << shown << " runs past the rule";
    }
}

// Printed: the page that Print makes, read back from the PDF it was printed to.
TEST_F(SummaryLayout, TheLongestValuesLineUpOnPaper) {
    frmSummary* w = FormInstance<frmSummary>::get();
    const QString pdf = dir.filePath("summary.pdf");
    w->printerDialog = [&](QPrinter& p, bool) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    };
    w->cmdPrint->click();
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs.lastText();
    ExpectColumnsOnPage(PdfWords(QFile::encodeName(pdf).toStdString()), "printed");
}

// Saved: the file carries the report's stops, and LibreOffice lays the lines out on them.
TEST_F(SummaryLayout, TheLongestValuesLineUpInTheSavedFile) {
    frmSummary* w = FormInstance<frmSummary>::get();
    ASSERT_TRUE(w->saveTo(dir.filePath("summary.rtf")));
    const fs::path rtf = QFile::encodeName(dir.filePath("summary.rtf")).toStdString();
    EXPECT_NE(docx::test::Slurp(rtf).find("\\pard\\tx1520\\tx1640\\tx2960\\plain"), std::string::npos);
    if (QStandardPaths::findExecutable("soffice").isEmpty()) GTEST_SKIP() << "no soffice";
    int status = 0;
    const std::string log = docx::test::ConvertToPdf(rtf.parent_path(), {rtf}, rtf.parent_path() / "lo-profile", &status);
    const fs::path pdf = rtf.parent_path() / "summary.pdf";
    ASSERT_TRUE(fs::exists(pdf)) << log;
    ExpectColumnsOnPage(PdfWords(pdf), "saved");
}

}  // namespace
}  // namespace qbk
