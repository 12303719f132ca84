// The bar table against an independent barcode library's drawings.
#include "barcode/bars.h"
#include "barcode/symbols.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace {

struct PeerRow {
  std::string data;
  std::string bars;
};

std::vector<PeerRow> LoadPeerBars() {
  std::ifstream in(KASUTAMA_PEER_BARS);
  std::vector<PeerRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    rows.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return rows;
}

TEST(BarTable, MatchesPeerLibraryForEveryVector) {
  const auto rows = LoadPeerBars();
  ASSERT_EQ(rows.size(), 80u) << "peer vectors not found at " << KASUTAMA_PEER_BARS;
  std::set<char16_t> glyphs_seen;
  for (const auto& row : rows) {
    const std::u16string data(row.data.begin(), row.data.end()); // the data texts are ASCII
    const std::u16string line = cu_main::AddCheckAndFrame(cu_main::EncodeSymbols(data));
    glyphs_seen.insert(line.begin(), line.end());
    EXPECT_EQ(cu_main::BarString(line), row.bars) << "data text " << row.data;
  }
  // The vectors only vouch for the glyphs they use; make sure that is all of them.
  EXPECT_EQ(glyphs_seen.size(), cu_main::BarTable().size());
}

TEST(BarTable, CoversExactlyTheGlyphAlphabet) {
  std::set<char16_t> in_table;
  for (const auto& g : cu_main::BarTable()) {
    EXPECT_TRUE(cu_main::IsGlyph(g.glyph)) << g.name;
    EXPECT_EQ(g.Bars().size(), (g.glyph == u'.' || g.glyph == u'/') ? 2u : 3u) << g.name;
    in_table.insert(g.glyph);
  }
  EXPECT_EQ(in_table.size(), 21u);
  EXPECT_EQ(cu_main::FindBars(u'A'), nullptr);
  // Characters outside the alphabet draw nothing.
  EXPECT_EQ(cu_main::BarString(u".A0 /"), "1314431");
}

} // namespace
