<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>ExportChoiceControls</name>
    <message>
        <source>Date form</source>
        <translation>Datumsformat</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Zeichenkodierung</translation>
    </message>
    <message>
        <source>QuickBooks Online (files of at most 350 KB)</source>
        <translation>QuickBooks Online (Dateien von höchstens 350 KB)</translation>
    </message>
    <message>
        <source>Split into files of at most</source>
        <translation>Aufteilen in Dateien von höchstens</translation>
    </message>
    <message>
        <source>Most per file</source>
        <translation>Höchstens je Datei</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>rows</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Bank statements</source>
        <translation>Kontoauszüge</translation>
    </message>
    <message>
        <source>Import Statements</source>
        <translation>Kontoauszüge importieren</translation>
    </message>
    <message>
        <source>Export Statement</source>
        <translation>Kontoauszug exportieren</translation>
    </message>
    <message>
        <source>%1 files (*.%2)</source>
        <translation>%1-Dateien (*.%2)</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>How to Use Ostrel</source>
        <translation>Anleitung für Ostrel</translation>
    </message>
</context>
<context>
    <name>MapColumnsDialog</name>
    <message>
        <source>Comma</source>
        <translation>Komma</translation>
    </message>
    <message>
        <source>Semicolon</source>
        <translation>Semikolon</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tabulator</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>Senkrechter Strich</translation>
    </message>
    <message>
        <source>Ignored</source>
        <translation>Ignoriert</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Payee</source>
        <translation>Zahlungspartner</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Referenz</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Debit</source>
        <translation>Soll</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>Haben</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Saldo</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Währung</translation>
    </message>
    <message>
        <source>Map Columns</source>
        <translation>Spalten zuordnen</translation>
    </message>
    <message>
        <source>UTF-8, else Windows-1252</source>
        <translation>UTF-8, sonst Windows-1252</translation>
    </message>
    <message>
        <source>The first line read is a header</source>
        <translation>Die erste gelesene Zeile ist eine Kopfzeile</translation>
    </message>
    <message>
        <source>Day first</source>
        <translation>Tag zuerst</translation>
    </message>
    <message>
        <source>Month first</source>
        <translation>Monat zuerst</translation>
    </message>
    <message>
        <source>Year first</source>
        <translation>Jahr zuerst</translation>
    </message>
    <message>
        <source>a pattern such as dd.MM.yy, or empty</source>
        <translation>ein Muster wie dd.MM.yy, oder leer</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>Punkt</translation>
    </message>
    <message>
        <source>As written</source>
        <translation>Wie geschrieben</translation>
    </message>
    <message>
        <source>Inverted</source>
        <translation>Umgekehrt</translation>
    </message>
    <message>
        <source>Card: charges negative</source>
        <translation>Karte: Belastungen negativ</translation>
    </message>
    <message>
        <source>words of a Direction column meaning money out</source>
        <translation>Wörter einer Richtungsspalte für Ausgänge</translation>
    </message>
    <message>
        <source>words meaning money in</source>
        <translation>Wörter für Eingänge</translation>
    </message>
    <message>
        <source>Encoding:</source>
        <translation>Zeichenkodierung:</translation>
    </message>
    <message>
        <source>Delimiter:</source>
        <translation>Trennzeichen:</translation>
    </message>
    <message>
        <source>Lines above the header:</source>
        <translation>Zeilen über der Kopfzeile:</translation>
    </message>
    <message>
        <source>Dates:</source>
        <translation>Datumsangaben:</translation>
    </message>
    <message>
        <source>Date pattern:</source>
        <translation>Datumsmuster:</translation>
    </message>
    <message>
        <source>Decimal separator:</source>
        <translation>Dezimaltrennzeichen:</translation>
    </message>
    <message>
        <source>Signs:</source>
        <translation>Vorzeichen:</translation>
    </message>
    <message>
        <source>Money out:</source>
        <translation>Ausgänge:</translation>
    </message>
    <message>
        <source>Money in:</source>
        <translation>Eingänge:</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Save as Profile…</source>
        <translation>Als Profil speichern…</translation>
    </message>
    <message>
        <source>Save as Profile</source>
        <translation>Als Profil speichern</translation>
    </message>
    <message>
        <source>Name of the profile:</source>
        <translation>Name des Profils:</translation>
    </message>
    <message>
        <source>Opening balance %1, closing balance %2.</source>
        <translation>Anfangssaldo %1, Endsaldo %2.</translation>
    </message>
    <message>
        <source>%1 rows read.</source>
        <translation>%1 Zeilen gelesen.</translation>
    </message>
    <message>
        <source>Saved the profile &quot;%1&quot;.</source>
        <translation>Das Profil „%1“ wurde gespeichert.</translation>
    </message>
    <message>
        <source>The profile could not be saved: %1</source>
        <translation>Das Profil konnte nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Column to look in</source>
        <translation>Spalte, in der gesucht wird</translation>
    </message>
    <message>
        <source>Text of records to skip</source>
        <translation>Text der zu überspringenden Datensätze</translation>
    </message>
    <message>
        <source>text such as Pending</source>
        <translation>Text wie Vorgemerkt</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>holds</source>
        <translation>enthält</translation>
    </message>
    <message>
        <source>Skip records where:</source>
        <translation>Datensätze überspringen, wenn:</translation>
    </message>
    <message>
        <source>Records skipped</source>
        <translation>Übersprungene Datensätze</translation>
    </message>
    <message>
        <source>Column %1 (%2)</source>
        <translation>Spalte %1 (%2)</translation>
    </message>
    <message>
        <source>Column %1</source>
        <translation>Spalte %1</translation>
    </message>
    <message>
        <source>Column %1 holds “%2”</source>
        <translation>Spalte %1 enthält „%2“</translation>
    </message>
</context>
<context>
    <name>ProfilesDialog</name>
    <message>
        <source>Profiles</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>CSV profiles:</source>
        <translation>CSV-Profile:</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Umbenennen…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exportieren…</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importieren…</translation>
    </message>
    <message>
        <source>Remembered export settings:</source>
        <translation>Gemerkte Exporteinstellungen:</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Vergessen</translation>
    </message>
    <message>
        <source>Rename Profile</source>
        <translation>Profil umbenennen</translation>
    </message>
    <message>
        <source>New name:</source>
        <translation>Neuer Name:</translation>
    </message>
    <message>
        <source>Export Profile</source>
        <translation>Profil exportieren</translation>
    </message>
    <message>
        <source>Profiles (*.json)</source>
        <translation>Profile (*.json)</translation>
    </message>
    <message>
        <source>Import Profile</source>
        <translation>Profil importieren</translation>
    </message>
    <message>
        <source> — made from %1</source>
        <translation> — erstellt aus %1</translation>
    </message>
    <message>
        <source>Renamed the profile to &quot;%1&quot;.</source>
        <translation>Das Profil heißt jetzt „%1“.</translation>
    </message>
    <message>
        <source>The profile could not be deleted.</source>
        <translation>Das Profil konnte nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>Exported the profile &quot;%1&quot;.</source>
        <translation>Das Profil „%1“ wurde exportiert.</translation>
    </message>
    <message>
        <source>Imported the profile &quot;%1&quot;.</source>
        <translation>Das Profil „%1“ wurde importiert.</translation>
    </message>
</context>
<context>
    <name>RangeControls</name>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Only rows from From to To are shown and exported; empty means the whole statement.</source>
        <translation>Nur die Buchungen von „Von“ bis „Bis“ werden angezeigt und exportiert; leer heißt: der ganze Kontoauszug.</translation>
    </message>
</context>
<context>
    <name>ReviewPane</name>
    <message>
        <source>Export…</source>
        <translation>Exportieren…</translation>
    </message>
    <message>
        <source>Export (%1)</source>
        <translation>Exportieren (%1)</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Reconciliation</source>
        <translation>Abstimmung</translation>
    </message>
    <message>
        <source>Opening balance</source>
        <translation>Anfangssaldo</translation>
    </message>
    <message>
        <source>Closing balance</source>
        <translation>Endsaldo</translation>
    </message>
    <message>
        <source>Remove repeated bank references</source>
        <translation>Wiederholte Bankreferenzen entfernen</translation>
    </message>
    <message>
        <source>Remove matching rows without references</source>
        <translation>Gleiche Zeilen ohne Referenz entfernen</translation>
    </message>
    <message>
        <source>Matching rows may be separate purchases. Verify the resulting balance.</source>
        <translation>Gleiche Zeilen können getrennte Käufe sein. Prüfen Sie den Saldo, der sich ergibt.</translation>
    </message>
    <message>
        <source>F&amp;ormat</source>
        <translation>F&amp;ormat</translation>
    </message>
    <message>
        <source>Account type</source>
        <translation>Kontoart</translation>
    </message>
    <message>
        <source>Account ID</source>
        <translation>Konto-ID</translation>
    </message>
    <message>
        <source>Bank ID / routing number</source>
        <translation>Bank-ID / Bankleitzahl</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Währung</translation>
    </message>
    <message>
        <source>Currency, e.g. USD</source>
        <translation>Währung, z. B. EUR</translation>
    </message>
    <message>
        <source>QuickBooks INTU.BID</source>
        <translation>QuickBooks INTU.BID</translation>
    </message>
    <message>
        <source>Institution name</source>
        <translation>Name der Bank</translation>
    </message>
    <message>
        <source> — check this field</source>
        <translation> — dieses Feld prüfen</translation>
    </message>
    <message>
        <source>Check the marked fields.</source>
        <translation>Prüfen Sie die markierten Felder.</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Girokonto</translation>
    </message>
    <message>
        <source>Savings</source>
        <translation>Sparkonto</translation>
    </message>
    <message>
        <source>Creditcard</source>
        <translation>Kreditkarte</translation>
    </message>
    <message>
        <source>Remember these settings for this account</source>
        <translation>Diese Einstellungen für dieses Konto merken</translation>
    </message>
    <message>
        <source>Sho&amp;w removed rows</source>
        <translation>Entfernte Zeilen &amp;zeigen</translation>
    </message>
    <message>
        <source>List the rows that duplicate removal took out, and in sharing mode the texts that redaction takes out, greyed in the table. They are never exported.</source>
        <translation>Zeigt die Zeilen, die das Entfernen von Wiederholungen herausgenommen hat, und beim Schwärzen die herausgenommenen Texte grau in der Tabelle. Sie werden nie exportiert.</translation>
    </message>
</context>
<context>
    <name>RowTableModel</name>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Payee</source>
        <translation>Zahlungspartner</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Removed as a repeat of an earlier row: not exported and not counted.</source>
        <translation>Als Wiederholung einer früheren Zeile entfernt: nicht exportiert und nicht mitgezählt.</translation>
    </message>
    <message>
        <source>Sharing mode takes this text out of the export.</source>
        <translation>Beim Schwärzen fehlt dieser Text im Export.</translation>
    </message>
</context>
<context>
    <name>StatementPane</name>
    <message>
        <source>&amp;Statement</source>
        <translation>&amp;Kontoauszug</translation>
    </message>
    <message>
        <source>Statement</source>
        <translation>Kontoauszug</translation>
    </message>
    <message>
        <source>Find in payees, descriptions and references</source>
        <translation>In Zahlungspartnern, Beschreibungen und Referenzen suchen</translation>
    </message>
    <message>
        <source>Find rows</source>
        <translation>Zeilen suchen</translation>
    </message>
    <message>
        <source>Transactions</source>
        <translation>Umsätze</translation>
    </message>
    <message>
        <source>Import warnings</source>
        <translation>Importwarnungen</translation>
    </message>
    <message>
        <source>Import warnings (%1)</source>
        <translation>Importwarnungen (%1)</translation>
    </message>
    <message>
        <source>%1 of %2 rows</source>
        <translation>%1 von %2 Zeilen</translation>
    </message>
    <message>
        <source>Combine statements of this account</source>
        <translation>Kontoauszüge dieses Kontos zusammenfassen</translation>
    </message>
</context>
<context>
    <name>StatusArea</name>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Files that could not be read</source>
        <translation>Dateien, die nicht gelesen werden konnten</translation>
    </message>
    <message>
        <source>Map Columns…</source>
        <translation>Spalten zuordnen…</translation>
    </message>
    <message>
        <source>Say which column of the selected CSV file is which, and import it</source>
        <translation>Angeben, welche Spalte der gewählten CSV-Datei welche ist, und sie importieren</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Show the exported file&apos;s folder in the file manager</source>
        <translation>Den Ordner der exportierten Datei im Dateimanager zeigen</translation>
    </message>
</context>
<context>
    <name>WorkbenchWindow</name>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Month first</source>
        <translation>Monat zuerst</translation>
    </message>
    <message>
        <source>Day first</source>
        <translation>Tag zuerst</translation>
    </message>
    <message>
        <source>Import Statements…</source>
        <translation>Kontoauszüge importieren…</translation>
    </message>
    <message>
        <source>Import Statements (%1)</source>
        <translation>Kontoauszüge importieren (%1)</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>CSV / PDF &amp;dates</source>
        <translation>Datums&amp;reihenfolge CSV/PDF</translation>
    </message>
    <message>
        <source>CSV / PDF dates</source>
        <translation>Datumsreihenfolge CSV/PDF</translation>
    </message>
    <message>
        <source>Invert signed amounts on import</source>
        <translation>Vorzeichen der Beträge beim Import umkehren</translation>
    </message>
    <message>
        <source>Redact for sharing</source>
        <translation>Zum Weitergeben schwärzen</translation>
    </message>
    <message>
        <source>Import progress</source>
        <translation>Importfortschritt</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancel import</source>
        <translation>Import abbrechen</translation>
    </message>
    <message>
        <source>Stop reading; nothing of this import is kept (Esc)</source>
        <translation>Lesen beenden; von diesem Import wird nichts behalten (Esc)</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Import Statements…</source>
        <translation>Kontoauszüge &amp;importieren…</translation>
    </message>
    <message>
        <source>&amp;Export…</source>
        <translation>&amp;Exportieren…</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Leeren</translation>
    </message>
    <message>
        <source>Close &amp;Window</source>
        <translation>Fenster &amp;schließen</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Copy Rows</source>
        <translation>Zeilen &amp;kopieren</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;How to Use Ostrel</source>
        <translation>&amp;Anleitung für Ostrel</translation>
    </message>
    <message>
        <source>&amp;About Ostrel</source>
        <translation>Ü&amp;ber Ostrel</translation>
    </message>
    <message>
        <source>Exporting…</source>
        <translation>Wird exportiert…</translation>
    </message>
    <message>
        <source>Reading statements…</source>
        <translation>Kontoauszüge werden gelesen…</translation>
    </message>
    <message>
        <source>Reading %1 (%2 of %3)</source>
        <translation>%1 wird gelesen (%2 von %3)</translation>
    </message>
    <message>
        <source> · 1 more import waiting</source>
        <translation> · 1 weiterer Import wartet</translation>
    </message>
    <message>
        <source> · %1 more imports waiting</source>
        <translation> · %1 weitere Importe warten</translation>
    </message>
    <message>
        <source>The table appears when the files are read.</source>
        <translation>Die Tabelle erscheint, sobald die Dateien gelesen sind.</translation>
    </message>
    <message>
        <source>Drop bank statements here</source>
        <translation>Kontoauszüge hier ablegen</translation>
    </message>
    <message>
        <source>Statements stay on this Mac.</source>
        <translation>Die Kontoauszüge bleiben auf diesem Mac.</translation>
    </message>
    <message>
        <source>Statements stay on this computer.</source>
        <translation>Die Kontoauszüge bleiben auf diesem Computer.</translation>
    </message>
    <message>
        <source>Import CSV, MT940, BAI2, camt, OFX or a PDF with a text layer. </source>
        <translation>Importieren Sie CSV, MT940, BAI2, camt, OFX oder ein PDF mit Textebene. </translation>
    </message>
    <message>
        <source>Drop to import after the current files</source>
        <translation>Ablegen, um nach den laufenden Dateien zu importieren</translation>
    </message>
    <message>
        <source>Drop to import statements</source>
        <translation>Ablegen, um Kontoauszüge zu importieren</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Ostrel %1&lt;/h3&gt;&lt;p&gt;Converts bank statements on this computer: CSV, MT940, BAI2, camt, OFX and PDF statements in; QBO, Xero CSV and Excel CSV out. No statement data leaves the machine.&lt;/p&gt;&lt;p&gt;Ostrel is free software: you can redistribute it and/or modify it under the terms of the GNU General Public License, version 3 or (at your option) any later version. It comes with no warranty.&lt;/p&gt;&lt;p&gt;Built with these libraries, under their licences:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;Qt %2 — GNU LGPL version 3&lt;/li&gt;&lt;li&gt;ICU %3 — Unicode licence&lt;/li&gt;&lt;li&gt;Poppler — GNU GPL version 2 or later&lt;/li&gt;&lt;li&gt;OpenSSL — Apache License 2.0&lt;/li&gt;&lt;li&gt;libxml2 — MIT licence&lt;/li&gt;&lt;li&gt;libseccomp — GNU LGPL version 2.1&lt;/li&gt;&lt;/ul&gt;</source>
        <translation>&lt;h3&gt;Ostrel %1&lt;/h3&gt;&lt;p&gt;Wandelt Kontoauszüge auf diesem Computer um: CSV, MT940, BAI2, camt, OFX und PDF hinein; QBO, Xero-CSV und Excel-CSV heraus. Keine Kontodaten verlassen den Rechner.&lt;/p&gt;&lt;p&gt;Ostrel ist freie Software: Sie können sie unter den Bedingungen der GNU General Public License, Version 3 oder (nach Ihrer Wahl) jeder späteren Version, weitergeben und verändern. Sie wird ohne jede Gewährleistung geliefert.&lt;/p&gt;&lt;p&gt;Erstellt mit diesen Bibliotheken, unter ihren Lizenzen:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;Qt %2 — GNU LGPL Version 3&lt;/li&gt;&lt;li&gt;ICU %3 — Unicode-Lizenz&lt;/li&gt;&lt;li&gt;Poppler — GNU GPL Version 2 oder später&lt;/li&gt;&lt;li&gt;OpenSSL — Apache License 2.0&lt;/li&gt;&lt;li&gt;libxml2 — MIT-Lizenz&lt;/li&gt;&lt;li&gt;libseccomp — GNU LGPL Version 2.1&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>About Ostrel</source>
        <translation>Über Ostrel</translation>
    </message>
    <message>
        <source>The order the shown statement&apos;s own dates proved; the choice on the left applies to the next import.</source>
        <translation>Die Reihenfolge, die die Daten des gezeigten Kontoauszugs belegt haben; die Auswahl links gilt für den nächsten Import.</translation>
    </message>
    <message>
        <source>Quit Ostrel and lose the balances and bank settings you typed?</source>
        <translation>Ostrel beenden und die eingegebenen Salden und Bankeinstellungen verwerfen?</translation>
    </message>
    <message>
        <source>Quit Ostrel</source>
        <translation>Ostrel beenden</translation>
    </message>
    <message>
        <source>Clear Statements</source>
        <translation>Kontoauszüge leeren</translation>
    </message>
    <message>
        <source>Import with Column &amp;Mapping…</source>
        <translation>Mit Spalten&amp;zuordnung importieren…</translation>
    </message>
    <message>
        <source>Import with Column Mapping</source>
        <translation>Mit Spaltenzuordnung importieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv *.tsv *.txt);;All files (*)</source>
        <translation>CSV-Dateien (*.csv *.tsv *.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>&amp;Profiles…</source>
        <translation>&amp;Profile…</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Sort by &amp;Date</source>
        <translation>Nach &amp;Datum sortieren</translation>
    </message>
    <message>
        <source>Sort by &amp;Payee</source>
        <translation>Nach &amp;Zahlungspartner sortieren</translation>
    </message>
    <message>
        <source>Sort by D&amp;escription</source>
        <translation>Nach &amp;Beschreibung sortieren</translation>
    </message>
    <message>
        <source>Sort by &amp;Amount</source>
        <translation>Nach B&amp;etrag sortieren</translation>
    </message>
    <message>
        <source>&amp;Statement Order</source>
        <translation>&amp;Reihenfolge des Kontoauszugs</translation>
    </message>
    <message>
        <source>Clear the statements and the balances and bank settings you typed?</source>
        <translation>Die Kontoauszüge und die eingegebenen Salden und Bankeinstellungen leeren?</translation>
    </message>
    <message>
        <source>This statement: %1</source>
        <translation>Dieser Kontoauszug: %1</translation>
    </message>
    <message>
        <source>S&amp;tatement</source>
        <translation>Kon&amp;toauszug</translation>
    </message>
    <message>
        <source>&amp;Remap Columns…</source>
        <translation>Spalten &amp;neu zuordnen…</translation>
    </message>
    <message>
        <source>&amp;Close Statement</source>
        <translation>Kontoauszug &amp;schließen</translation>
    </message>
    <message>
        <source>Remap Columns</source>
        <translation>Spalten neu zuordnen</translation>
    </message>
    <message>
        <source>Read Again</source>
        <translation>Neu lesen</translation>
    </message>
</context>
</TS>
