/*
 * Tests the certificate reader, which turns calibration-certificate CSV text into blocks that each
 * hold a nominal length, a deviation, an optional uncertainty, a serial, an optional due date and
 * the row they start on. Each block is cut down to one summary line so that a whole certificate
 * compares as a vector of strings. The tests cover header columns, units and spreadsheet dialects,
 * text encodings, messages that name the file and row, dates, leaving out past-due blocks, and
 * agreement with the sample inventories.
 */
#include "gagestack/inventory/certificate.h"

#include <gtest/gtest.h>

namespace gagestack {
namespace {

// Writes the decimal's integer units at its places through append_exact, so values compare as
// exact decimal text, never as rounded doubles.
std::string exact(const Decimal& d) {
  std::string s;
  append_exact(&s, d.units, d.places);
  return s;
}

// A block as one line: nominal, deviation, uncertainty or "-", serial,
// due or "-", row.
std::string summary(const CertificateBlock& b) {
  // Deviation and uncertainty show in the lengths' unit: a deviation_uin of +3.1 shows as
  // 0.0000031, and a deviation_um of 0.12 shows as 0.00012.
  return exact(b.nominal) + " " + exact(b.deviation) + " " + (b.has_uncertainty ? exact(b.uncertainty) : "-") +
         " [" + b.serial + "] " + (b.has_due ? format_date(b.due) : "-") + " " + std::to_string(b.row);
}

// Reads text named "C.csv" and expects success; a failed read is reported but still yields
// whatever blocks were read. The unit is only written back when a pointer is given.
std::vector<std::string> read_ok(std::string_view text, CertificateUnit* unit = nullptr) {
  Certificate c;
  std::string error;
  EXPECT_TRUE(read_certificate(text, "C.csv", &c, &error)) << error;
  std::vector<std::string> r;
  for (const CertificateBlock& b : c.blocks) r.push_back(summary(b));
  if (unit) *unit = c.unit;
  return r;
}

// Makes UTF-16 bytes from ASCII: the mark FF FE for little-endian or FE FF for big-endian, then
// each character with a zero high byte, so "a" little-endian is FF FE 61 00.
std::string utf16(std::string_view ascii, bool little) {
  std::string r = little ? std::string("\xFF\xFE") : std::string("\xFE\xFF");
  for (char ch : ascii) {
    // The comma operator keeps both appends under the one branch.
    if (little) r += ch, r += '\0';
    else r += '\0', r += ch;
  }
  return r;
}

TEST(CertificateTest, ColumnsUnitsAndSpreadsheetCsv) {
  CertificateUnit unit;
  // Columns in any order and case, blanks around names and cells, other
  // columns ignored, quoted fields with commas, quotes and new lines,
  // blank rows (also of empty fields) skipped but counted, CR LF.
  const std::string text =
      " Serial ,Note,DEVIATION_UIN,Nominal, uncertainty_uin ,due\r\n"
      "\"A 12,3\",\"said \"\"ok\"\"\",+3.1,0.1002,1.5,2027-01-31\r\n"
      "\r\n"
      ",,,,,\r\n"
      "B7,\"two\nlines\",-0.4, 4 ,,\r\n"
      ",,0,0.050,2,2026-02-28";
  EXPECT_EQ(read_ok(text, &unit), (std::vector<std::string>{"0.1002 0.0000031 0.0000015 [A 12,3] 2027-01-31 2",
                                                             "4 -0.0000004 - [B7] - 5",
                                                             "0.05 0 0.000002 [] 2026-02-28 7"}));
  // The unit comes from the deviation column's suffix, here _uin.
  EXPECT_EQ(unit, CertificateUnit::kMicroinch);
  // Micrometres for millimetres; plain "uncertainty" is in the deviation's
  // unit; exponents as the inventory reads them.
  EXPECT_EQ(read_ok("nominal,deviation_um,uncertainty\n1.005,0.12,0.05\n2,-1e-2,\n", &unit),
            (std::vector<std::string>{"1.005 0.00012 0.00005 [] - 2", "2 -0.00001 - [] - 3"}));
  // -1e-2 micrometres is -0.00001 in lengths, and an empty uncertainty cell leaves has_uncertainty
  // false, shown as "-".
  EXPECT_EQ(unit, CertificateUnit::kMicrometre);
  EXPECT_EQ(read_ok("nominal,deviation\n0.1005,-0.0000012\n", &unit),
            (std::vector<std::string>{"0.1005 -0.0000012 - [] - 2"}));
  // With a plain deviation column, values stay as written in the lengths' unit.
  EXPECT_EQ(unit, CertificateUnit::kLengths);
}

TEST(CertificateTest, SemicolonsAndDecimalCommas) {
  // As a European spreadsheet saves it: ';' between fields, decimal commas
  // (a point still reads), a quoted serial holding both.
  const std::string text =
      "Nominal;Deviation_um;Uncertainty_um;Serial;Due\n"
      "1,005;0,12;0,05;\"X;1,2\";2026-12-31\n"
      "25;-0,08;0.06;Y2;\n";
  // "1,005" reads as 1.005 under ';' separators, and "0.06" still reads with a point. The quoted
  // serial keeps both ';' and ','.
  EXPECT_EQ(read_ok(text), (std::vector<std::string>{"1.005 0.00012 0.00005 [X;1,2] 2026-12-31 2",
                                                     "25 -0.00008 0.00006 [Y2] - 3"}));
  // A header with both is separated by commas; the ';' is then a character.
  EXPECT_EQ(read_ok("nominal,deviation,a;b\n1,0,x;y\n"), (std::vector<std::string>{"1 0 - [] - 2"}));
}

TEST(CertificateTest, ByteOrderMarksAndUtf16) {
  const std::string plain = "nominal,deviation_um,serial\r\n1.5,0.1,S1\r\n2,0,S2\r\n";
  const std::vector<std::string> expected = {"1.5 0.0001 - [S1] - 2", "2 0 - [S2] - 3"};
  // A UTF-8 mark and UTF-16 of either byte order must all give the same blocks as the plain text.
  EXPECT_EQ(read_ok("\xEF\xBB\xBF" + plain), expected);
  EXPECT_EQ(read_ok(utf16(plain, true)), expected);
  EXPECT_EQ(read_ok(utf16(plain, false)), expected);
  // Fed a byte at a time, as in one piece.
  CertificateReader reader("C.csv");
  const std::string bytes = utf16(plain, true);
  // Single-byte feeds split the mark and every UTF-16 code unit across calls, so the reader must
  // hold partial units between feeds.
  for (char ch : bytes) reader.feed(std::string_view(&ch, 1));
  Certificate c;
  std::string error;
  ASSERT_TRUE(reader.finish(&c, &error)) << error;
  ASSERT_EQ(c.blocks.size(), 2u);
  EXPECT_EQ(summary(c.blocks[1]), expected[1]);
}

TEST(CertificateTest, ErrorsNameTheFileAndRow) {
  // Each case pairs the input with the exact message, "C.csv:ROW: ..." for a row, or "C.csv: ..."
  // for the file as a whole.
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"", "C.csv: no header row"},
      {"\n ,, \n", "C.csv: no header row"},
      {"nominal,deviation\n\n", "C.csv: no blocks"},
      {"\nlength,deviation\n1,0\n", "C.csv:2: no 'nominal' column"},
      {"nominal,serial\n1,a\n", "C.csv:1: no deviation column ('deviation', 'deviation_um' or 'deviation_uin')"},
      {"nominal,Nominal,deviation\n", "C.csv:1: two 'nominal' columns"},
      {"nominal,deviation_um,deviation\n", "C.csv:1: two deviation columns, 'deviation_um' and 'deviation'"},
      {"nominal,deviation_um,uncertainty_uin\n", "C.csv:1: 'uncertainty_uin' is not in the unit of 'deviation_um'"},
      {"nominal,deviation,uncertainty,uncertainty\n", "C.csv:1: two uncertainty columns, 'uncertainty' and 'uncertainty'"},
      {"nominal,deviation\n0.1,0\n\n0.1O05,0\n", "C.csv:4: '0.1O05' is not a nominal length"},
      {"nominal,deviation\n,0\n", "C.csv:2: no nominal length"},
      {"nominal,deviation\n0,0\n", "C.csv:2: nominal length '0' is not positive"},
      {"nominal,deviation\n-1,0\n", "C.csv:2: nominal length '-1' is not positive"},
      {"nominal,deviation\n0.0000000001,0\n", "C.csv:2: nominal length '0.0000000001': more than 9 decimal places"},
      {"nominal,deviation\n1,\n", "C.csv:2: no deviation"},
      {"nominal,deviation\n1,--1\n", "C.csv:2: '--1' is not a deviation"},
      {"nominal,deviation\n1,0.1 um\n", "C.csv:2: '0.1 um' is not a deviation"},
      {"nominal,deviation_uin\n1,0.0001\n", "C.csv:2: deviation '0.0001' has more than 9 decimal places in the lengths' unit"},
      {"nominal,deviation\n0.5,-0.5\n", "C.csv:2: deviation '-0.5' is not smaller than the nominal length"},
      {"nominal,deviation,uncertainty\n1,0,-0.1\n", "C.csv:2: uncertainty '-0.1' is negative"},
      {"nominal,deviation,uncertainty\n1,0,x\n", "C.csv:2: 'x' is not an uncertainty"},
      {"nominal,deviation,uncertainty\n1,0,1e9\n", "C.csv:2: uncertainty '1e9' is too large"},
      {"nominal,deviation,serial,due\n1,0,a,2026-1-5\n", "C.csv:2: '2026-1-5' is not a date (YYYY-MM-DD)"},
      {"nominal,deviation,serial,due\n1,0,a,2026-02-29\n", "C.csv:2: '2026-02-29' is not a date (YYYY-MM-DD)"},
      {"nominal,deviation,serial\n1,0,a\n2,0,b\n3,0,a\n", "C.csv:4: serial 'a' is also that of row 2"},
      {"nominal,deviation,serial,due\n1,0,a\n", "C.csv:2: 3 fields, too few for the 'due' column (field 4)"},
      {"nominal,deviation\n1\n", "C.csv:2: 1 field, too few for the 'deviation' column (field 2)"},
      {"nominal,deviation,serial\n1,0,\"a\n2,0,b\n", "C.csv:2: a quoted field is not closed"},
      {"nominal,deviation,serial\n1,0,\"a\"b\n", "C.csv:2: 'a' is followed by text after its closing quote"},
      {"nominal,deviation,serial\n1,0,\"a\nb\"\n1,x,c\n", "C.csv:4: 'x' is not a deviation"},
      {"nominal;deviation\n1,5;0\n2.5.1;0\n", "C.csv:3: '2.5.1' is not a nominal length"},
  };
  // Among the cases, the header is looked for past blank rows (the error is at row 2), rows are
  // counted through a quoted field spanning lines (row 4), and under ';' "1,5" reads while "2.5.1"
  // fails.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Certificate certificate;
    std::string error;
    EXPECT_FALSE(read_certificate(c.text, "C.csv", &certificate, &error));
    EXPECT_EQ(error, c.error);
    // A failed read leaves no blocks behind, even when rows before the bad one were read.
    EXPECT_TRUE(certificate.blocks.empty());
  }
}

TEST(CertificateTest, Dates) {
  Date d;
  // 2024 is a leap year, and the text round-trips through format_date.
  EXPECT_TRUE(parse_date("2024-02-29", &d));
  EXPECT_EQ(format_date(d), "2024-02-29");
  // 2100 is not a leap year under the century rule; year 0, a day past the month's end, a
  // two-digit year, '/' separators and a trailing space are all refused.
  for (const char* bad : {"2100-02-29", "2026-13-01", "2026-04-31", "2026-00-10", "0000-01-01", "26-01-01",
                          "2026/01/01", "2026-01-01 "})
    EXPECT_FALSE(parse_date(bad, &d)) << bad;
  // Dates order by year, then month, then day.
  EXPECT_LT((Date{2026, 3, 1}), (Date{2026, 3, 2}));
  EXPECT_LT((Date{2025, 12, 31}), (Date{2026, 1, 1}));
}

TEST(CertificateTest, PastDueBlocksLeftOutAndNamed) {
  const std::string text =
      "nominal,deviation_uin,serial,due\n"
      "0.1001,0,2201,2026-06-01\n"
      "0.4500,0,2245,2026-03-01\n"
      "0.1002,0,2202,\n"
      "0.1003,0,2203,2026-05-31\n"
      "0.1005,0,,2026-05-30\n";
  Certificate c;
  std::string error;
  ASSERT_TRUE(read_certificate(text, "CERT.csv", &c, &error)) << error;
  // A copy is taken because leave_out_past_due changes the certificate it is given.
  Certificate kept = c;
  // Due on the day itself is still in date.
  EXPECT_EQ(leave_out_past_due(&c, {2026, 5, 31}, false),
            "CERT.csv: 2 blocks past their due date left out: #2245 (due 2026-03-01), 0.1005 at row 6 "
            "(due 2026-05-30)");
  // On 2026-05-31, 2203 (due that day), 2201 (due in June) and 2202 (no due date) stay, leaving
  // three blocks. 2245 and the serial-less block, named by nominal and row, are left out.
  ASSERT_EQ(c.blocks.size(), 3u);
  EXPECT_EQ(c.blocks[2].serial, "2203");
  // With the flag set, past-due blocks stay and are named as kept in; on 2026-05-01 only 2245 is
  // past due.
  EXPECT_EQ(leave_out_past_due(&kept, {2026, 5, 1}, true),
            "CERT.csv: 1 block past its due date kept in (--use-overdue): #2245 (due 2026-03-01)");
  EXPECT_EQ(kept.blocks.size(), 5u);
  // When no block is past due the message is empty.
  EXPECT_EQ(leave_out_past_due(&kept, {2026, 1, 1}, false), "");
  // nominal_blocks keeps each block's row as its line and its written places: 0.1003 was at row 5
  // with 4 places.
  const std::vector<Block> nominal = nominal_blocks(c);
  ASSERT_EQ(nominal.size(), 3u);
  EXPECT_EQ(nominal[2].line, 5);
  EXPECT_EQ(nominal[2].written_places, 4);
}

// The sample certificates hold the sets the sample inventories hold.
TEST(CertificateTest, SamplesAreTheirSets) {
  const struct {
    const char* certificate;
    const char* inventory;
    CertificateUnit unit;
  } samples[] = {{"INCH81_CERT.csv", "INCH81.DAT", CertificateUnit::kMicroinch},
                 {"METRIC87_CERT.csv", "METRIC87.DAT", CertificateUnit::kMicrometre}};
  // Each sample certificate must list the same nominal lengths as its inventory, in the same
  // order, with the same places written.
  for (const auto& sample : samples) {
    SCOPED_TRACE(sample.certificate);
    Certificate c;
    std::vector<Block> blocks;
    std::string error;
    // GAGESTACK_INVENTORIES is the directory that holds the shipped sample files.
    ASSERT_TRUE(load_certificate(std::string(GAGESTACK_INVENTORIES) + "/" + sample.certificate, &c, &error)) << error;
    ASSERT_TRUE(load_inventory(std::string(GAGESTACK_INVENTORIES) + "/" + sample.inventory, &blocks, &error)) << error;
    EXPECT_EQ(c.unit, sample.unit);
    ASSERT_EQ(c.blocks.size(), blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_EQ(exact(c.blocks[i].nominal), exact(blocks[i].length));
      EXPECT_EQ(c.blocks[i].written_places, blocks[i].written_places);
      EXPECT_FALSE(c.blocks[i].serial.empty());
      // Every sample block carries a serial, an uncertainty and a due date.
      EXPECT_TRUE(c.blocks[i].has_uncertainty && c.blocks[i].has_due);
    }
  }
}

}  // namespace
}  // namespace gagestack
