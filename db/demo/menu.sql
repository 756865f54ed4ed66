-- Menu database of the demo company: the program's menu entries, the headers of the print models
-- of its print sections, the custom print fonts, the e-mail texts and the hub's payment types.
--
-- Neutral INSERT statements run in this order on a menu database created from db/schema/menu.sql
-- (sc-demo, tools/demo). A print section is the program key of the menu entry followed by the
-- window's secondary key ("StampaFatture" and "FrmQuibelDir"), as the INI file of the demo names
-- it; the lines of the print models belong to the print library and come with it.

-- Menu entries of the program (key "StampaFatture"), one per window the menu opens.
INSERT INTO MenuDett (Chiave, ChiaveSec, Caption, DescPrg) VALUES
    ('StampaFatture', 'FrmQuibelDir', 'Stampa Fatture', 'Stampa delle fatture immediate e riepilogative'),
    ('StampaFatture', 'FrmQuibelDett', 'Stampa Fatture al dettaglio', 'Stampa delle fatture al dettaglio'),
    ('StampaFatture', 'frmQuibelAcc', 'Stampa Fatture accompagnatorie', 'Stampa delle fatture accompagnatorie'),
    ('StampaFatture', 'frmScaFat', 'Fattura Elettronica', 'Estrazione delle fatture elettroniche'),
    ('StampaFatture', 'frmScaFatAcc', 'Fattura Elettronica accompagnatorie', 'Estrazione delle fatture elettroniche accompagnatorie');

-- Page-printer models of the three print windows.
INSERT INTO StaLasTes (Programma, Modello, Descrizione) VALUES
    ('StampaFattureFrmQuibelDir', 'FATTURA', 'Fattura su foglio A4'),
    ('StampaFattureFrmQuibelDett', 'FATTDETT', 'Fattura al dettaglio su foglio A4'),
    ('StampaFatturefrmQuibelAcc', 'FATTACC', 'Fattura accompagnatoria su foglio A4');

-- Fixed-pitch models: continuous forms of 80 columns.
INSERT INTO StaModTes (Programma, Modello, Descrizione) VALUES
    ('StampaFattureFrmQuibelDir', 'FATTMOD', 'Fattura su modulo continuo'),
    ('StampaFatturefrmQuibelAcc', 'FACCMOD', 'Fattura accompagnatoria su modulo continuo');

-- Custom print fonts, handed to print jobs in this order.
INSERT INTO StaLasFontPers (Progressivo, Nome, Size, Bold, Italic, Strike, Underline) VALUES
    (1, 'DejaVu Sans', 9, 'N', 'N', 'N', 'N'),
    (2, 'DejaVu Sans', 9, 'S', 'N', 'N', 'N'),
    (3, 'DejaVu Sans Mono', 8, 'N', 'N', 'N', 'N');

-- E-mail subject and text of the invoices sent as PDF (placeholders between "§").
INSERT INTO Appoggio (Codice, Descr1, Descr2, Memo1, Memo2) VALUES
    ('PdfEmail', 'Invio fattura - §DescAzie§', 'Sollecito fattura - §DescAzie§',
     'Gentile cliente,
in allegato trasmettiamo la fattura in formato PDF. L''originale elettronico le giunge tramite il
Sistema di Interscambio.

Cordiali saluti
§DescAzie§',
     'Gentile cliente,
le ricordiamo la fattura allegata, di cui non risulta ancora il pagamento.

Cordiali saluti
§DescAzie§');

-- The hub's payment types: the description ends with " - " and the FatturaPA payment mode.
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES
    ('AFETipPag', 'BONIF', 'Bonifico bancario - MP05'),
    ('AFETipPag', 'CONT', 'Contanti - MP01'),
    ('AFETipPag', 'RIBA', 'Ricevuta bancaria - MP12'),
    ('AFETipPag', 'SEPA', 'Addebito diretto SEPA - MP19');
