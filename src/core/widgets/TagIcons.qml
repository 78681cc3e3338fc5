pragma Singleton
import QtQuick
import Dravik.Widgets

// A tag's icon key to its rounded icon; a key not here has none.
QtObject {
    // A lookup table by key.
    readonly property var tagIcons: ({
        "food": "restaurant",
        "transport": "directions_car",
        "home": "home",
        "fun": "celebration",
        "health": "favorite",
        "subs": "subscriptions",
        "shopping": "shopping_bag",
        "gift": "redeem",
        "pet": "pets",
        "travel": "flight"
    })
    // The icon for `key`, or "" when the map has none.
    function iconFor(key) {
        return tagIcons.hasOwnProperty(key) ? tagIcons[key] : ""
    }
    // The icon for rows and bars: a price tag when the key has none.
    function iconOrTag(key) {
        return tagIcons.hasOwnProperty(key) ? tagIcons[key] : "sell"
    }
}
