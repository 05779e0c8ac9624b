#include "gagestack/modes/certificate.h"

#include <gtest/gtest.h>

#include "gagestack/command/options.h"

namespace gagestack {
namespace {

struct Answer {
  std::string text, json, csv;
};

// The first stack for `size` (units of 10^-4) from the certificate `text`,
// written the three ways; the text's blocks in units of the nominal
// lengths' finest place, each with its serial.
Answer answer(const std::string& text, std::int64_t size, const Options& options = {},
              UncertaintyMethod method = UncertaintyMethod::kRootSumOfSquares) {
  Certificate certificate;
  std::string error;
  EXPECT_TRUE(read_certificate(text, "C.csv", &certificate, &error)) << error;
  PreparedInventory prepared;
  EXPECT_TRUE(prepare_inventory(options, nominal_blocks(certificate), "C.csv", &prepared, &error)) << error;
  const CalibratedInventory inventory = calibrated_inventory(prepared, certificate);
  CalibratedSolver solver(inventory, 5, 1 << 20, 200000);
  std::vector<CalibratedStack> stacks;
  solver.solve(Query{size, 0, 4}, 1, &stacks);
  Answer a;
  if (stacks.empty()) {
    append_certificate_csv_none(&a.csv);
    return a;
  }
  const CertificateFigures f = certificate_figures(stacks[0], certificate, inventory, method);
  for (std::size_t b = 0; b < f.serials.size(); ++b) {
    if (b > 0) a.text += " + ";
    a.text += std::to_string(stacks[0].stack.blocks[b]);
    append_serial_text(&a.text, f.serials[b]);
  }
  append_certificate_text(&a.text, f, certificate.unit);
  append_certificate_json(&a.json, f);
  append_certificate_csv(&a.csv, f);
  return a;
}

const char kInch[] =
    "nominal,deviation_uin,uncertainty_uin,serial\n"
    "3.0000,+1.2,2.3,2231\n"
    "0.4500,0.8,2.0,2245\n"
    "0.1240,1.5,2.1,2262\n"
    "0.1002,-0.4,1.9,2208\n"
    "0.0500,0.3,1.0,\"W,1\"\n"
    "0.0500,-0.1,1.0,W2\n";

// In microinches, as a metrologist reads a stack; U is the root sum of
// squares sqrt(17.31) = 4.16... rounded up to 4.2, or the plain sum 8.3.
TEST(CertificateWritingTest, StackFiguresInTheCertificatesUnit) {
  const Answer a = answer(kInch, 36742);
  EXPECT_EQ(a.text,
            "30000 (#2231) + 4500 (#2245) + 1240 (#2262) + 1002 (#2208); calibrated 3.6742031 in, +3.1 uin, U 4.2 uin");
  EXPECT_EQ(a.json,
            ", \"serials\": [\"2231\", \"2245\", \"2262\", \"2208\"], \"calibrated\": 3.6742031, "
            "\"calibrated_deviation\": 0.0000031, \"uncertainty\": 0.0000042");
  EXPECT_EQ(a.csv, ",2231 2245 2262 2208,3.6742031,0.0000031,0.0000042");
  const Answer linear = answer(kInch, 36742, {}, UncertaintyMethod::kLinear);
  EXPECT_EQ(linear.csv, ",2231 2245 2262 2208,3.6742031,0.0000031,0.0000083");
  // Two 0.0500 blocks alike but for their deviations; a serial with a comma.
  EXPECT_EQ(answer(kInch, 1000).text, "500 (#W,1) + 500 (#W2); calibrated 0.1000002 in, +0.2 uin, U 1.5 uin");
  EXPECT_EQ(answer(kInch, 1000).csv, ",\"W,1 W2\",0.1000002,0.0000002,0.0000015");
  EXPECT_EQ(answer(kInch, 99999).csv, ",,,,");
}

TEST(CertificateWritingTest, WearBlocksCount) {
  Options options;
  options.wear_given = true;
  options.wear = {5, 2};
  const Answer a = answer(kInch, 3 * 10000 + 2 * 500, options);
  // 3.0000 (+1.2) between the wear blocks (+0.3, -0.1); U is exactly
  // sqrt(2.3^2 + 1 + 1) = 2.7.
  EXPECT_EQ(a.text, "30000 (#2231); calibrated 3.1000014 in, +1.4 uin, U 2.7 uin");
  EXPECT_EQ(a.json,
            ", \"serials\": [\"2231\"], \"wear_serials\": [\"W,1\", \"W2\"], \"calibrated\": 3.1000014, "
            "\"calibrated_deviation\": 0.0000014, \"uncertainty\": 0.0000027");
}

TEST(CertificateWritingTest, MicrometresOwnUnitAndNoUncertainty) {
  const Answer mm = answer("nominal;deviation_um;uncertainty_um\n1,005;-0,12;0,05\n", 10050);
  EXPECT_EQ(mm.text, "1005; calibrated 1.00488 mm, -0.12 um, U 0.05 um");
  EXPECT_EQ(mm.json,
            ", \"serials\": [\"\"], \"calibrated\": 1.00488, \"calibrated_deviation\": -0.00012, \"uncertainty\": 0.00005");
  // A block without an uncertainty leaves the stack without one.
  const Answer own = answer("nominal,deviation,uncertainty\n2,0.000004,\n1,0,0.00001\n", 30000);
  EXPECT_EQ(own.text, "2 + 1; calibrated 3.000004, +0.000004, U not known");
  EXPECT_EQ(own.json,
            ", \"serials\": [\"\", \"\"], \"calibrated\": 3.000004, \"calibrated_deviation\": 0.000004, "
            "\"uncertainty\": null");
  EXPECT_EQ(own.csv, ", ,3.000004,0.000004,");
}

// A block's own deviation, as the page titles a drawn block with it.
TEST(CertificateWritingTest, DeviationInTheCertificatesUnit) {
  const struct {
    Decimal deviation;
    CertificateUnit unit;
    const char* text;
  } cases[] = {
      {{12, 7}, CertificateUnit::kMicroinch, "+1.2 uin"},   // 0.0000012 in
      {{-4, 7}, CertificateUnit::kMicroinch, "-0.4 uin"},
      {{-6, 5}, CertificateUnit::kMicrometre, "-0.06 um"},  // 0.00006 mm
      {{25, 4}, CertificateUnit::kMicrometre, "+2.5 um"},
      {{3, 3}, CertificateUnit::kMicrometre, "+3 um"},      // fewer places than a micrometre
      {{0, 0}, CertificateUnit::kMicroinch, "0 uin"},
      {{-4, 6}, CertificateUnit::kLengths, "-0.000004"},
  };
  for (const auto& c : cases) {
    std::string out;
    append_deviation_text(&out, c.deviation, c.unit);
    EXPECT_EQ(out, c.text);
  }
}

}  // namespace
}  // namespace gagestack
