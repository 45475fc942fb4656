// The popup menu: built from the resource and the city table on every right click.
#include "window/popup_menu.h"

#include "platform/dialogs/dialog_text.h"
#include "platform/text_codec.h"
#include "resources/menu.h"

#include <QAction>
#include <QMenu>

#include <cstddef>

namespace kirandel {

void BuildPopupMenu(QMenu& menu, const ClockSettings& settings) {
    for (const resources::MenuItemTemplate& item : resources::KirandelMenu.items) {
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        const QString text = QString::fromUtf8(item.text.data(), static_cast<qsizetype>(item.text.size()));
        menu.addAction(platform::MnemonicText(text))->setData(item.id);
    }
    const std::size_t listed = CitiesInUse(settings.CityTable);
    // The city the clock shows: the local one for a CurrentCity that deletions left on a free entry.
    const CityRecord* shown = &ShownCity(settings.CityTable, settings.CurrentCity);
    for (std::size_t i = 0; i < listed; ++i) {
        const CityRecord& city = settings.CityTable[i];
        // The tab puts the abbreviations in a column at the right, as menu shortcuts stand.
        QAction* action = menu.addAction(platform::FromCp932(city.CityName) + QLatin1Char('\t') +
                                         platform::FromCp932(city.Abbreviation));
        const int id = resources::kCommandFirstCity + static_cast<int>(i);
        action->setData(id);
        // Only the shown city is checkable: the toolkit draws an empty box on unchecked checkable
        // items, where the menu shows nothing.
        if (&city == shown) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

int MenuCommandId(const QAction* action) {
    return action == nullptr || action->isSeparator() ? 0 : action->data().toInt();
}

int ShowPopupMenu(QWidget& owner, QPoint clientPoint, const ClockSettings& settings) {
    QMenu menu(&owner);
    BuildPopupMenu(menu, settings);
    return MenuCommandId(menu.exec(owner.mapToGlobal(clientPoint)));
}

} // namespace kirandel
