/*
 * Defines the Current Affairs maps menu and its seven map detail screens purely as configuration
 * for kinds::MapsMenuScreen and kinds::MapDetailScreen. menu() fills the menu's heading, subtitle
 * and entries. Each entry pairs a label, an icon name and a colour with a factory that creates its
 * detail screen only when called. Each detail class passes a title, an image asset path and a
 * description to its base. The menu class and all seven detail classes go through
 * ZV_REGISTER_SCREEN.
 */
#include "app/CSS/CurrentAffairs/CurrentAffairs.h"

namespace zv::app::current_affairs {

namespace {
// The returned lambda heap-allocates a new S on every call and hands it back as a ui::Screen*, so
// nothing is built while the menu is configured.
template <class S>
ui::ScreenFactory make()
{
    return [] { return static_cast<ui::Screen*>(new S()); };
}

// Called in CAMaps's base-class initialiser, so every CAMaps instance builds its own copy of this
// configuration.
kinds::MapsMenuConfig menu()
{
    kinds::MapsMenuConfig c;
    c.heading = QStringLiteral("Current Affairs Maps");
    c.subtitle = QStringLiteral("Visualize political and electoral geography.");
    // Material colours: teal, orange, purple, blue, green, red accent, green accent.
    c.entries = {
        {"Bab Al-Mandab Map", "public", QColor(0xFF009688), make<CABabAlMandabScreen>()},
        {"First Island Chain Map", "apartment", QColor(0xFFFF9800), make<CAFirstIslandChainScreen>()},
        {"Russia Ukraine Map", "how_to_vote", QColor(0xFF9C27B0), make<CARussiaUkraineScreen>()},
        {"South China Sea Map", "water", QColor(0xFF2196F3), make<CASouthChinaSeaScreen>()},
        {"Strait of Hormuz Map", "sailing", QColor(0xFF4CAF50), make<CAStraitOfHormuzScreen>()},
        {"Syria Map", "location_on", QColor(0xFFFF5252), make<CASyriaScreen>()},
        {"Palestine Map", "map", QColor(0xFF69F0AE), make<CAPalestineScreen>()},
    };
    return c;
}
} // namespace

CAMaps::CAMaps() : kinds::MapsMenuScreen(menu()) {}
ZV_REGISTER_SCREEN(CAMaps);

// The base takes a braced config of title, asset path and description in that order; the path is
// relative and must match the asset file exactly.
CABabAlMandabScreen::CABabAlMandabScreen()
    : kinds::MapDetailScreen({QStringLiteral("Bab al-Mandab Strait"), QStringLiteral("assets/CAMaps/Bab al-Mandab.webp"),
                              QStringLiteral("Bab al-Mandab is a strategic chokepoint between the Arabian Peninsula and the Horn of Africa, linking the Red Sea with the Gulf of Aden. A large share of the trade between Europe and Asia passes it on its way to Suez.")})
{
}
ZV_REGISTER_SCREEN(CABabAlMandabScreen);

CAFirstIslandChainScreen::CAFirstIslandChainScreen()
    : kinds::MapDetailScreen({QStringLiteral("First Island Chain"), QStringLiteral("assets/CAMaps/First Island Chain.webp"),
                              QStringLiteral("The First Island Chain refers to a series of archipelagos that run from Japan through Taiwan to the Philippines and Borneo. It frames China's access to the Pacific and shapes the naval strategy of China and the United States.")})
{
}
ZV_REGISTER_SCREEN(CAFirstIslandChainScreen);

CARussiaUkraineScreen::CARussiaUkraineScreen()
    : kinds::MapDetailScreen({QStringLiteral("Russia-Ukraine"), QStringLiteral("assets/CAMaps/Russia Ukraine.webp"),
                              QStringLiteral("The Russia-Ukraine conflict began in 2014 and escalated significantly in 2022. Russia annexed Crimea and backed separatists in Donbas before its full-scale invasion, which reshaped European security, energy markets and the grain trade.")})
{
}
ZV_REGISTER_SCREEN(CARussiaUkraineScreen);

CASouthChinaSeaScreen::CASouthChinaSeaScreen()
    : kinds::MapDetailScreen({QStringLiteral("South China Sea"), QStringLiteral("assets/CAMaps/South China Sea.webp"),
                              QStringLiteral("The South China Sea is a critical maritime region through which a large share of world trade passes. China, Vietnam, the Philippines, Malaysia, Brunei and Taiwan hold overlapping claims to its islands, and a 2016 arbitral award rejected Beijing's nine-dash line.")})
{
}
ZV_REGISTER_SCREEN(CASouthChinaSeaScreen);

CAStraitOfHormuzScreen::CAStraitOfHormuzScreen()
    : kinds::MapDetailScreen({QStringLiteral("Strait of Hormuz"), QStringLiteral("assets/CAMaps/Strait of Hormuz.webp"),
                              QStringLiteral("The Strait of Hormuz is a narrow waterway between Oman and Iran. It links the Persian Gulf with the Gulf of Oman and the Arabian Sea, and about a fifth of the world’s oil passes through it, so tension there moves energy prices and the economies of oil importers.")})
{
}
ZV_REGISTER_SCREEN(CAStraitOfHormuzScreen);

CASyriaScreen::CASyriaScreen()
    : kinds::MapDetailScreen({QStringLiteral("Syria"), QStringLiteral("assets/CAMaps/Syria.webp"),
                              QStringLiteral("Syria has been at the center of geopolitical conflict since the uprising of 2011 became a civil war. Regional and global powers backed rival sides, millions were displaced, and the fall of the Assad government in 2024 began a new era.")})
{
}
ZV_REGISTER_SCREEN(CASyriaScreen);

// Unlike the other six maps, this asset is a .jpeg, not a .webp.
CAPalestineScreen::CAPalestineScreen()
    : kinds::MapDetailScreen({QStringLiteral("Palestine"), QStringLiteral("assets/CAMaps/Palestine.jpeg"),
                              QStringLiteral("The Palestine map highlights the geopolitical tensions between Israel and Palestine. It shows the West Bank, East Jerusalem and the Gaza Strip, whose borders and settlements rest at the heart of the two-state solution.")})
{
}
ZV_REGISTER_SCREEN(CAPalestineScreen);

} // namespace zv::app::current_affairs
