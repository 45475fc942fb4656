// The installed face names as the environment dialog lists them, and the faces they draw with.
#include "platform/desktop/fonts.h"

#include "cp932/cp932.h"
#include "platform/text_codec.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kirandel {
namespace {

// The toolkit names a family that several foundries make "family [foundry]" once for each; the list
// the environment dialog offers holds the family once, by its plain name.
TEST(FontFamilies, OneEntryPerFamilyByItsPlainName) {
    platform::FontFamilyList list;
    platform::CollectFontFamilies(list,
                                  {"C059 [UKWN]", "DejaVu Sans", "C059 [urw]", "@IPAGothic", "IPAGothic",
                                   "Nimbus Sans [URW ]", "Nimbus Sans [urw]", "[odd]",
                                   "A Family Name Longer Than 31 [x]", QString::fromUtf8("ＭＳ ゴシック")});
    EXPECT_EQ(list.names,
              (std::vector<std::string>{"C059", "DejaVu Sans", "IPAGothic", "Nimbus Sans", "[odd]",
                                        "A Family Name Longer Than 31", Cp932FromUtf8("ＭＳ ゴシック")}));
}

// On this machine: no listed name carries a foundry; a family that foundries share is listed by a
// name the font database knows, which draws with one of their faces, not the stand-in; and a
// "family [foundry]" stored before still draws with that foundry's face.
TEST(FontFamilies, ListedAndStoredNamesDrawWithTheirOwnFaces) {
    platform::FontFamilyList list;
    platform::CollectFontFamilies(list);
    ASSERT_FALSE(list.names.empty());
    const QStringList installed = platform::InstalledFontFamilies();
    for (const std::string& name : list.names) {
        const QString family = platform::FromCp932(name);
        EXPECT_FALSE(family.endsWith(QLatin1Char(']'))) << name;
        const QString qualified = family + QStringLiteral(" [");
        if (std::any_of(installed.begin(), installed.end(),
                        [&](const QString& f) { return f.startsWith(qualified); })) {
            EXPECT_TRUE(QFontDatabase::hasFamily(family)) << name;
            EXPECT_TRUE(QFontInfo(platform::FontOfFamily(family, 16, 16)).family().startsWith(qualified))
                << name;
        }
    }
    // A listed alias draws as the desktop resolves it, not with the stand-in for a missing font.
    for (const QString& alias :
         {QStringLiteral("Monospace"), QStringLiteral("Sans Serif"), QStringLiteral("Serif")}) {
        if (!installed.contains(alias)) {
            continue;
        }
        QFont resolved(alias);
        resolved.setPixelSize(16);
        EXPECT_EQ(QFontInfo(platform::FontOfFamily(alias, 16, 16)).family(), QFontInfo(resolved).family())
            << alias.toStdString();
    }
    for (const QString& family : installed) {
        if (family.endsWith(QLatin1Char(']'))) {
            EXPECT_EQ(QFontInfo(platform::FontOfFamily(family, 16, 16)).family(), family);
        }
    }
}
} // namespace
} // namespace kirandel
