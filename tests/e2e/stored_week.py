"""A week written into the settings file as the app stores it, for the
scenario scripts to start the real app on."""
import json
import os
import uuid

REFERENCE_DATE = 978307200  # 2001-01-01T00:00:00Z, where stored instants count from


def item(kind, title, room, minutes, icon="book.fill"):
    """One stored item; kind is "LESSON" or "BREAK"."""
    return {"id": str(uuid.uuid4()).upper(), "type": kind, "title": title, "room": room,
            "durationMinutes": minutes, "iconName": icon}


def write(config_home, first_bell_unix, items_by_day, other_keys=None):
    """Writes korvalo.ini under config_home: Monday to Friday with the same
    first bell, each day's items from items_by_day (day index → items), and
    any other keys given (name → text written as it is)."""
    first_bell = first_bell_unix - REFERENCE_DATE
    week = [{"dayOfWeek": d, "firstBellTime": first_bell, "items": items_by_day.get(d, [])} for d in range(5)]
    text = json.dumps(week, separators=(",", ":"))  # ASCII: \u escapes for Cyrillic
    escaped = text.replace("\\", "\\\\").replace('"', '\\"')
    folder = os.path.join(config_home, "korvalo")
    os.makedirs(folder, exist_ok=True)
    lines = ["[General]"] + ["%s=%s" % kv for kv in sorted((other_keys or {}).items())]
    lines.append('weekly_schedule_v1="@ByteArray(%s)"' % escaped)
    with open(os.path.join(folder, "korvalo.ini"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
