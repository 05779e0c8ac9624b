// The page's way into gagestack: one call that runs the command on an
// inventory's text with the form's options and sizes, as
// `gagestack [options] -- sizes...` runs with the inventory file holding that
// text (or `gagestack [options] < input` when there are no sizes: groups made
// together, a line each), and gives back what the command gives: its exit status, standard
// output and standard error.  The options go through the command's own
// set_option, so a value is taken, or refused with the same words, as on the
// command line; the options it takes, and the form's controls of them
// (controls()), are those of the command's table of options.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <string_view>
#include <vector>

#include "gagestack/command/options.h"
#include "gagestack/command/run.h"
#include "gagestack/inventory/certificate.h"
#include "gagestack/modes/certificate.h"
#include "textfile/decoder.h"

namespace gagestack {
namespace {

using emscripten::val;

val result(int status, const std::string& out, const std::string& messages) {
  val r = val::object();
  r.set("status", status);
  r.set("out", out);
  r.set("messages", messages);
  return r;
}

// `inventory`: the inventory's text, named `name` in messages.  `options`:
// [name, value] pairs, the value a string, or true for an option that takes
// none; an option left at its default is not given.  `sizes`: the operands.
// `input`: the standard input, read when there are no operands.  Returns
// { status, out, messages }.
val run_command(const std::string& inventory, const std::string& name, const val& options, const val& sizes,
                const std::string& input) {
  Options o;
  std::string error;
  const auto refused = [&] { return result(2, "", "gagestack: " + error + "\n"); };
  const unsigned count = options["length"].as<unsigned>();
  for (unsigned i = 0; i < count; ++i) {
    const val pair = options[i];
    const std::string option = pair[0].as<std::string>();
    const OptionDef* def = find_option(option);
    if (!def || !def->on_page) {
      error = "unknown option '--" + option + "'";
      return refused();
    }
    const bool flag = pair[1].isTrue();
    const std::string value = flag ? std::string() : pair[1].as<std::string>();
    if (!set_option(&o, def->key, flag ? nullptr : value.c_str(), &error)) return refused();
  }
  if (!check_options(o, &error)) return refused();
  o.file = name;
  const std::vector<std::string> operands = emscripten::vecFromJSArray<std::string>(sizes);
  if (!check_operands(o, operands, &error)) return refused();
  std::string out, messages;
  const int status = run_on_text(o, inventory, operands, input, &out, &messages);
  return result(status, out, messages);
}

// The blocks of a certificate, for the drawings' titles: [{ serial,
// nominal: as written, deviation: as the text writes it ("+1.2 uin") }, ...]
// in the order of its rows; [] for a certificate that cannot be read (the
// run says why).
val certificate_blocks(const std::string& text, const std::string& name) {
  val list = val::array();
  Certificate certificate;
  std::string error;
  if (!read_certificate(text, name, &certificate, &error)) return list;
  unsigned n = 0;
  for (const CertificateBlock& b : certificate.blocks) {
    std::string deviation;
    append_deviation_text(&deviation, b.deviation, certificate.unit);
    val block = val::object();
    block.set("serial", b.serial);
    block.set("nominal", b.nominal_text);
    block.set("deviation", deviation);
    list.set(n++, block);
  }
  return list;
}

// The form's controls of options, from the table of options, in its
// order: [{id: the option's long name, views: ["stacks", "coverage"]}, ...],
// each with the views it shows in.
val controls() {
  val list = val::array();
  unsigned n = 0;
  for (const OptionDef& d : option_table()) {
    if (d.views == 0) continue;
    val views = val::array();
    if (d.views & kStacksView) views.call<void>("push", std::string("stacks"));
    if (d.views & kCoverageView) views.call<void>("push", std::string("coverage"));
    val control = val::object();
    control.set("id", std::string(d.name));
    control.set("views", views);
    list.set(n++, control);
  }
  return list;
}

// The text of a file's bytes (a Uint8Array) as the command reads a file: a
// byte order mark skipped, UTF-16 read as its characters, any other file
// byte for byte.
std::string decode(const val& bytes) {
  const std::vector<unsigned char> data = emscripten::convertJSArrayToNumberVector<unsigned char>(bytes);
  textfile::Decoder decoder;
  std::string scratch;
  std::string text(decoder.decode(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), &scratch));
  text += decoder.finish(&scratch);
  return text;
}

}  // namespace
}  // namespace gagestack

EMSCRIPTEN_BINDINGS(gagestack) {
  emscripten::function("run", &gagestack::run_command);
  emscripten::function("controls", &gagestack::controls);
  emscripten::function("decode", &gagestack::decode);
  emscripten::function("certificateBlocks", &gagestack::certificate_blocks);
}
