-- Demo company: Orobica Forniture Tecniche S.r.l. (Bergamo), a wholesaler of plumbing and heating
-- supplies that also installs and designs systems. Year 2026, working date 31/03/2026.
--
-- Neutral INSERT statements run in this order on a company database created from
-- db/schema/company.sql (sc-demo, tools/demo). Dates are written in the stored form
-- "yyyy-MM-ddTHH:mm:ss.zzz"; times alone on the legacy base day 30/12/1899. Amounts have two
-- decimals; VAT numbers and fiscal codes carry their check characters.
--
-- Invoices (FatTest, year 2026, registration number = NumRif):
--   1  FT    1/A   15/01  Edilnova             direct, printed and sent to the hub
--   2  FTR   2/A   31/01  Edilnova             summary of delivery notes 1 and 2, printed
--   3  FTA   3/A   10/02  Bauer (DE)           accompanying, intra-EU, printed
--   4  FT    -     04/03  Edilnova             direct, discounts, 22% and 4%, agent, transport
--   5  FTR   -     31/03  Edilnova             summary of delivery notes 3 and 5
--   6  FTR   -     31/03  Idrotermica Seriana  summary with equal articles summed (FatAccum)
--   7  FTA   -     20/03  Idrotermica Seriana  accompanying with lots
--   8  FTD   -     23/03  Rossi Giulia         retail, prices with VAT, a boiler at 10 % and 22 %
--   9  NC    -     25/03  Edilnova             credit note on invoice 1/A
--  10  FTPA  -     26/03  Comune Borgo Orobico public administration, split payment, CIG/CUP
--  11  FT    -     27/03  Great Lakes (US)     export in US dollars
--  12  FT    -     27/03  Meccanica Brembana   declaration of intent, stamp duty
--  13  FT    -     30/03  Ing. Paolo Ferri     a design check sold to the engineer
--  14  FTRC  -     31/03  Edilnova             reverse charge (construction subcontract)
--  15  FT    -     31/03  Idrotermica Seriana  articles with sizes and colours (levels)
--  16  FT    -     31/03  Idrotermica Seriana  lots and serial numbers
--  17  FTK   -     31/03  Edilnova             an assembled kit: production movements of its bill of materials
--  18  FTR   -     31/03  Great Lakes (US)     summary of delivery notes 21 and 22 in US dollars
--  19  FTR   -     31/03  Termotecnica Lariana summary of returns 23 and 24 (FatAccum), expenses
--  20  NC    -     30/03  Edilnova             credit note on invoice 2/A, returned goods
--  21  FT    -     30/03  Idrotermica Seriana  services only, agent paid line by line
--  22  AF    -     30/03  Ing. Paolo Ferri     self-billing: the company buys his consultancy and issues
--                                              the invoice on his behalf; INARCASSA 4% and his 20%
--                                              withholding tax, which only a professional seller bears

-- ---------------------------------------------------------------------------------------------
-- Look-up tables

-- Countries.
INSERT INTO Stati (Stato, Descrizione, Iso, Cee) VALUES
    ('IT', 'Italia', 'IT', 'S'),
    ('SM', 'San Marino', 'SM', 'N'),
    ('DE', 'Germania', 'DE', 'S'),
    ('FR', 'Francia', 'FR', 'S'),
    ('AT', 'Austria', 'AT', 'S'),
    ('ES', 'Spagna', 'ES', 'S'),
    ('CH', 'Svizzera', 'CH', 'N'),
    ('US', 'Stati Uniti d''America', 'US', 'N');

-- Currencies: the company keeps its books in "Euro" (the default codes of the company values);
-- the operator "/" divides a foreign amount by the rate to give euro.
INSERT INTO Monete (Moneta, Descrizione, NumDec, NumDecGest, Operatore, Cee, Simbolo, Iso) VALUES
    ('Euro', 'Euro', 2, 4, '/', 'S', '€', 'EUR'),
    ('L.', 'Lira italiana', 0, 0, '/', 'S', 'L.', 'ITL'),
    ('USD', 'Dollaro USA', 2, 4, '/', 'N', '$', 'USD'),
    ('CHF', 'Franco svizzero', 2, 4, '/', 'N', 'CHF', 'CHF');

-- Exchange rates: units of the currency for one euro, from the date on.
INSERT INTO Cambi (Moneta, Data, Cambio) VALUES
    ('USD', '2026-01-02T00:00:00.000', 1.0850),
    ('USD', '2026-02-02T00:00:00.000', 1.0790),
    ('USD', '2026-03-02T00:00:00.000', 1.0820),
    ('CHF', '2026-01-02T00:00:00.000', 0.9410),
    ('CHF', '2026-03-02T00:00:00.000', 0.9385);

-- VAT codes. TipoIva "0" taxable; "2" not taxable, "3" exempt, "4" excluded, "5" outside the scope
-- or reverse charge: the kinds 2 to 5 count as exempt amounts. ApplBolloEse "S": the amount counts
-- towards the stamp duty. FENatura: the nature code of the electronic invoice.
INSERT INTO TabIva (Iva, Descrizione, DescrizioneBreve, DescrMemo, TipoIva, Aliquota, ApplBolloEse, FENatura, AFEIvaEse, FEForzaSplit) VALUES
    ('22', 'IVA 22%', 'IVA 22%', NULL, '0', 22, 'N', NULL, NULL, 'N'),
    ('10', 'IVA 10%', 'IVA 10%', NULL, '0', 10, 'N', NULL, NULL, 'N'),
    ('5', 'IVA 5%', 'IVA 5%', NULL, '0', 5, 'N', NULL, NULL, 'N'),
    ('4', 'IVA 4%', 'IVA 4%', NULL, '0', 4, 'N', NULL, NULL, 'N'),
    ('E15', 'Escluso art. 15 DPR 633/72', 'Escl. art. 15', 'Escluso art. 15 DPR 633/72', '4', 0, 'S', 'N1', NULL, 'N'),
    ('N21', 'Non soggetto art. 7-ter DPR 633/72', 'Non sogg. art. 7-ter', 'Operazione non soggetta art. 7-ter DPR 633/72', '5', 0, 'N', 'N2.1', NULL, 'N'),
    ('N22', 'Non soggetto - altri casi', 'Non soggetto', 'Operazione non soggetta a IVA', '5', 0, 'S', 'N2.2', NULL, 'N'),
    ('NI8A', 'Non imponibile art. 8 c.1 lett. a DPR 633/72 - esportazione', 'N.I. art. 8/a', 'Non imponibile art. 8 c.1 lett. a DPR 633/72', '2', 0, 'N', 'N3.1', NULL, 'N'),
    ('NI41', 'Non imponibile art. 41 DL 331/93 - cessione intracomunitaria', 'N.I. art. 41', 'Non imponibile art. 41 DL 331/93', '2', 0, 'N', 'N3.2', NULL, 'N'),
    ('NI71', 'Non imponibile art. 71 DPR 633/72 - San Marino', 'N.I. art. 71', 'Non imponibile art. 71 DPR 633/72', '2', 0, 'N', 'N3.3', NULL, 'N'),
    ('NI8B', 'Non imponibile art. 8-bis DPR 633/72', 'N.I. art. 8-bis', 'Non imponibile art. 8-bis DPR 633/72', '2', 0, 'S', 'N3.4', NULL, 'N'),
    ('NI8C', 'Non imponibile art. 8 c.1 lett. c DPR 633/72 - dichiarazione d''intento', 'N.I. art. 8/c', 'Non imponibile art. 8 c.1 lett. c DPR 633/72', '2', 0, 'S', 'N3.5', NULL, 'N'),
    ('NI9', 'Non imponibile art. 9 DPR 633/72 - servizi internazionali', 'N.I. art. 9', 'Non imponibile art. 9 DPR 633/72', '2', 0, 'S', 'N3.6', NULL, 'N'),
    ('ES10', 'Esente art. 10 DPR 633/72', 'Esente art. 10', 'Esente art. 10 DPR 633/72', '3', 0, 'S', 'N4', NULL, 'N'),
    ('RM36', 'Regime del margine art. 36 DL 41/95', 'Regime margine', 'Regime del margine art. 36 DL 41/95', '5', 0, 'S', 'N5', NULL, 'N'),
    ('N61', 'Inversione contabile - cessione di rottami', 'Rev. charge rottami', 'Inversione contabile art. 74 c.7 e 8 DPR 633/72', '5', 0, 'N', 'N6.1', NULL, 'N'),
    ('N62', 'Inversione contabile - oro e argento', 'Rev. charge oro', 'Inversione contabile art. 17 c.5 DPR 633/72', '5', 0, 'N', 'N6.2', NULL, 'N'),
    ('N63', 'Inversione contabile - subappalto nel settore edile', 'Rev. charge subapp.', 'Inversione contabile art. 17 c.6 lett. a DPR 633/72', '5', 0, 'N', 'N6.3', NULL, 'N'),
    ('N64', 'Inversione contabile - cessione di fabbricati', 'Rev. charge fabbr.', 'Inversione contabile art. 17 c.6 lett. a-bis DPR 633/72', '5', 0, 'N', 'N6.4', NULL, 'N'),
    ('N65', 'Inversione contabile - telefoni cellulari', 'Rev. charge cell.', 'Inversione contabile art. 17 c.6 lett. b DPR 633/72', '5', 0, 'N', 'N6.5', NULL, 'N'),
    ('N66', 'Inversione contabile - prodotti elettronici', 'Rev. charge elettr.', 'Inversione contabile art. 17 c.6 lett. c DPR 633/72', '5', 0, 'N', 'N6.6', NULL, 'N'),
    ('N67', 'Inversione contabile - prestazioni comparto edile', 'Rev. charge edile', 'Inversione contabile art. 17 c.6 lett. a-ter DPR 633/72', '5', 0, 'N', 'N6.7', NULL, 'N'),
    ('N68', 'Inversione contabile - settore energetico', 'Rev. charge energia', 'Inversione contabile art. 17 c.6 lett. d-bis, d-ter, d-quater DPR 633/72', '5', 0, 'N', 'N6.8', NULL, 'N'),
    ('N69', 'Inversione contabile - altri casi', 'Rev. charge altri', 'Inversione contabile art. 17 DPR 633/72', '5', 0, 'N', 'N6.9', NULL, 'N'),
    ('N7', 'IVA assolta in altro stato UE', 'IVA altro stato UE', 'IVA assolta in altro stato UE (art. 41 c.1 lett. b DL 331/93)', '5', 0, 'N', 'N7', NULL, 'N');

-- Stamp duty: 2.00 euro on invoices whose exempt amount is above 77.47 euro, charged to the customer
-- under VAT code E15; no stamps on bank receipts.
INSERT INTO TaBolli (CodEseBollo, GruppoBol, MastroBol, ContoBol, PercBolloTratte, MaxNoBollo, MaxNoBolloLire, BolloEsente, BolloEsenteLire, Arrotond, ArrotondLire, Sca1BolRB, Sca2BolRB, Sca3BolRB, Sca4BolRB, Sca5BolRB, Bollo1RB, Bollo2RB, Bollo3RB, Bollo4RB, Bollo5RB) VALUES
    ('E15', '60', '30', '0001', 0, 77.47, 150000, 2.00, 4000, 0.01, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

-- Payment types with their FatturaPA payment mode (FETipPag) and the hub code (AFeTipPag).
INSERT INTO PagTipi (PagTipo, Descrizione, TipoEffetto, AddBolli, FETipPag, AFeTipPag) VALUES
    ('RB', 'Ricevuta bancaria', '1', 'N', 'MP12', 'RIBA'),
    ('BB', 'Bonifico bancario', '', 'N', 'MP05', 'BONIF'),
    ('RD', 'Rimessa diretta', '', 'N', 'MP01', 'CONT'),
    ('SDD', 'Addebito diretto SEPA', '', 'N', 'MP19', 'SEPA');

-- Payment terms. Decorrenza "F": from the end of the document's month; Periodicita "M" every NumGGMM
-- months, "G" every NumGGMM days, "T" by the months of Periodo n and the shares of Percentuale n;
-- NumScad 0: one due date on the document date.
INSERT INTO Pagamenti (Pagamento, Descrizione, PagTipo, NumScad, Decorrenza, Periodicita, TrattamIva, GiornoFisso, NumGGMM, Periodo1, Periodo2, Periodo3, Periodo4, Percentuale1, Percentuale2, Percentuale3, Percentuale4) VALUES
    ('RD', 'Rimessa diretta', 'RD', 0, '', '', '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    ('BB30', 'Bonifico bancario 30 gg data fattura', 'BB', 1, '', 'G', '', 0, 30, 0, 0, 0, 0, 0, 0, 0, 0),
    ('BB60FM', 'Bonifico bancario 60 gg fine mese', 'BB', 1, 'F', 'M', '', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0),
    ('RB3060', 'Ri.Ba. 30-60 gg fine mese', 'RB', 2, 'F', 'M', '', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0),
    ('RB306090', 'Ri.Ba. 30-60-90 gg fine mese', 'RB', 3, 'F', 'M', '', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0),
    ('RB30FM10', 'Ri.Ba. 30 gg fine mese al giorno 10', 'RB', 1, 'F', 'M', '', 10, 1, 0, 0, 0, 0, 0, 0, 0, 0),
    ('BB3070', 'Bonifico 30% a 30 gg e 70% a 60 gg fine mese', 'BB', 2, 'F', 'T', '', 0, 0, 1, 1, 0, 0, 30, 70, 0, 0),
    ('SDD30', 'Addebito SEPA 30 gg data fattura', 'SDD', 1, '', 'G', '', 0, 30, 0, 0, 0, 0, 0, 0, 0, 0);

-- Banks: BOC01 is the company's own account (bank transfers), CLI01 and CLI02 customers' banks
-- (bank receipts), FOR01 the account of a professional the company pays by bank transfer. CodContrIban holds the IBAN's country and check digits only: the IBAN is it
-- joined with Cin, ABI, CAB and CCorrente. The IBANs carry valid check digits.
INSERT INTO Banche (Banca, Descrizione, Agenzia, ABI, CAB, Cin, CCorrente, CodContrIban, CodBic, CodUffPostale) VALUES
    ('BOC01', 'Banca Orobica di Credito Cooperativo', 'Filiale di Bergamo Centro', '08940', '11100', 'N', '000000012345', 'IT37', 'BOCCIT3BXXX', NULL),
    ('CLI01', 'Banca Gardesana', 'Agenzia di Brescia Nord', '05696', '11200', 'X', '000000045678', 'IT59', NULL, NULL),
    ('CLI02', 'Credito Bergamasco Valli', 'Filiale di Almenno', '08899', '53030', 'O', '000000078901', 'IT33', NULL, NULL),
    ('FOR01', 'Banca di Credito Bergamasco', 'Filiale di Bergamo Papa Giovanni', '08514', '11102', 'P', '000000067890', 'IT57', NULL, NULL);

-- Expense types: TipoAddebito "I" a fixed amount, "P" a percentage of the goods (the pension fund
-- CASSA: of the amount subject to withholding tax). The company charges no pension fund of its own:
-- CASSA is the contribution a professional charges it, a cost.
INSERT INTO Spese (Spesa, Descrizione, Gruppo, Mastro, Conto, TipoAddebito, AddebitoIva, RifStampa, SoggScontoPagam, Percentuale, ImportoLire, ImportoMin, ImportoMax, AFETipoSpesa) VALUES
    ('TRA', 'Spese di trasporto', '60', '20', '0001', 'I', '', 'T', 'N', 0, 0, 0, 0, NULL),
    ('IMB', 'Spese di imballo', '60', '20', '0001', 'P', '', 'I', 'N', 2, 0, 0, 0, NULL),
    ('CASSA', 'Contributo integrativo cassa di previdenza 4%', '70', '10', '0002', 'P', '', 'C', 'N', 4, 0, 0, 0, NULL);

-- Accounting causals: SplitPay with IvaGruppo marks split payment, NotaVar a credit note; FAF a
-- purchase invoice that the company issues on its supplier's behalf (self-billing).
INSERT INTO Causali (Causale, Descrizione, SplitPay, IvaGruppo, Trasportatori, IntraCee, RevCharge, ImportNoCee, ImportAutRsm, FattDett, RegimeMargine, NotaVar) VALUES
    ('FV', 'Fattura di vendita', 'N', '', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N'),
    ('FVD', 'Fattura di vendita al dettaglio', 'N', '', 'N', 'N', 'N', 'N', 'N', 'S', 'N', 'N'),
    ('NC', 'Nota di credito a cliente', 'N', '', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'S'),
    ('FVSP', 'Fattura di vendita con scissione dei pagamenti', 'S', 'S', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N'),
    ('FVRC', 'Fattura di vendita in inversione contabile', 'N', '', 'N', 'N', 'S', 'N', 'N', 'N', 'N', 'N'),
    ('FAF', 'Fattura di acquisto emessa per conto del fornitore', 'N', '', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N');

-- Warehouse causals. A sale of assembled articles (VAS) names its production causal (PRD), the
-- load of the assembled articles, which names the unload of their components (SCP).
INSERT INTO MagCausali (MagCausale, Descrizione, TipoMov, CarScar, QualeProgrQta, Prov, Dest, Segno, AggMedioCar, AggMedioPon, AggCostoUlt, ValorizzScarico, AcqVen, RipartSpese, MagCausaleDiBa, MagScaricoComp) VALUES
    ('INV', 'Inventario iniziale', 'V', 'C', 0, NULL, 'M', '+', 'S', 'S', 'N', 'N', NULL, 'V', NULL, NULL),
    ('ACQ', 'Acquisto da fornitore', 'N', 'C', 0, 'F', 'M', '+', 'S', 'S', 'S', 'N', 'A', 'V', NULL, NULL),
    ('VEN', 'Vendita a cliente', 'N', 'S', 0, 'M', 'C', '+', 'N', 'N', 'N', 'P', 'V', 'V', NULL, NULL),
    ('RES', 'Reso da cliente', 'N', 'C', 0, 'C', 'M', '+', 'N', 'N', 'N', 'N', 'V', 'V', NULL, NULL),
    ('TRF', 'Trasferimento tra magazzini', 'I', 'S', 0, 'M', 'M', '+', 'N', 'N', 'N', 'P', NULL, 'V', NULL, NULL),
    ('VAS', 'Vendita di articoli assemblati', 'N', 'S', 0, 'M', 'C', '+', 'N', 'N', 'N', 'P', 'V', 'V', 'PRD', NULL),
    ('PRD', 'Carico da produzione', 'N', 'C', 0, NULL, 'M', '+', 'S', 'S', 'S', 'N', NULL, 'V', 'SCP', NULL),
    ('SCP', 'Scarico componenti per produzione', 'N', 'S', 0, 'M', NULL, '+', 'N', 'N', 'N', 'N', NULL, 'V', NULL, NULL);

-- Warehouses.
INSERT INTO Magazzini (Magazzino, Descrizione) VALUES
    ('SEDE', 'Magazzino della sede - Bergamo'),
    ('DEP', 'Deposito di Dalmine');

-- Document types. Tipo "F" invoices (FattAccomp "N" direct and summary, "S" accompanying), "D" retail
-- invoices; Segno "-" a credit note; FETipoDoc the electronic document type; AFornitore "2" a
-- self-billing invoice (AF, TD01), which the company issues as the buyer on behalf of its supplier
-- (the account of the invoice): the print run and the extraction both number it on the register
-- of its own prefix "AF"; it moves no goods. No document type asks for a print model of its own.
INSERT INTO FattDocumenti (FattDocumento, Descrizione, Tipo, FattAccomp, Causale, CausaleSosp, MagCausale, AFornitore, FETipoDoc, AFETipDoc, AFECarDoc, AFETratFisc, Segno, RegimeMargine, RiepDoc, Modello, Dovestampo, PersFineCorpo) VALUES
    ('FT', 'Fattura immediata', 'F', 'N', 'FV', NULL, 'VEN', '1', 'TD01', NULL, NULL, NULL, '+', 'N', 'N', NULL, NULL, NULL),
    ('FTR', 'Fattura differita riepilogativa di DDT', 'F', 'N', 'FV', NULL, NULL, '1', 'TD24', NULL, NULL, NULL, '+', 'N', 'S', NULL, NULL, NULL),
    ('FTA', 'Fattura accompagnatoria', 'F', 'S', 'FV', NULL, 'VEN', '1', 'TD01', NULL, NULL, NULL, '+', 'N', 'N', NULL, NULL, NULL),
    ('FTD', 'Fattura al dettaglio', 'D', 'D', 'FVD', NULL, 'VEN', '1', 'TD01', NULL, NULL, NULL, '+', 'N', 'N', NULL, NULL, NULL),
    ('NC', 'Nota di credito', 'F', 'N', 'NC', NULL, 'RES', '1', 'TD04', NULL, NULL, NULL, '-', 'N', 'N', NULL, NULL, NULL),
    ('FTPA', 'Fattura alla pubblica amministrazione (scissione dei pagamenti)', 'F', 'N', 'FVSP', NULL, 'VEN', '1', 'TD01', NULL, NULL, NULL, '+', 'N', 'N', NULL, NULL, NULL),
    ('FTRC', 'Fattura in inversione contabile', 'F', 'N', 'FVRC', NULL, NULL, '1', 'TD01', NULL, NULL, NULL, '+', 'N', 'N', NULL, NULL, NULL),
    ('FTK', 'Fattura di impianti assemblati', 'F', 'N', 'FV', NULL, 'VAS', '1', 'TD01', NULL, NULL, NULL, '+', 'N', 'N', NULL, NULL, NULL),
    ('AF', 'Autofattura per conto del fornitore', 'F', 'N', 'FAF', NULL, NULL, '2', 'TD01', NULL, NULL, NULL, '+', 'N', 'N', NULL, NULL, NULL),
    ('DDT', 'Documento di trasporto', 'B', NULL, NULL, NULL, 'VEN', '1', NULL, NULL, NULL, NULL, '+', 'N', 'N', NULL, NULL, NULL);

-- Fixed notes printed on documents, at the end of the body (NotaDove "F"; "I" would print them at
-- its start), FESuPA "S": also in the electronic invoice.
INSERT INTO NoteFisse (NotaFissa, TestoNota, NotaDove, FESuPA) VALUES
    ('N01', 'Merce viaggiante a rischio e pericolo del committente.', 'F', 'N'),
    ('N02', 'Contributo ambientale CONAI assolto ove dovuto.', 'F', 'S'),
    ('N03', 'Operazione soggetta a inversione contabile ai sensi dell''art. 17 c.6 lett. a) DPR 633/72: imposta a carico del committente.', 'F', 'S'),
    ('N04', 'Autofatturazione: fattura emessa dal committente per conto del prestatore ai sensi dell''art. 21 DPR 633/72.', 'F', 'S');

-- Carriers.
INSERT INTO Vettori (Vettore, RagSoc, Indirizzo, CAP, Localita, Pr, Targa) VALUES
    ('V01', 'Trasporti Bergamaschi S.r.l.', 'Via Zanica 150', '24126', 'Bergamo', 'BG', 'FK482LM');

-- Transport reasons.
INSERT INTO CauTrasporti (CauTrasporto, Descrizione) VALUES
    ('VEN', 'Vendita'),
    ('RES', 'Reso'),
    ('CVI', 'Conto visione');

-- Appearances of the goods.
INSERT INTO AspettoBeni (AspettoBene, Descrizione) VALUES
    ('CAR', 'Cartoni'),
    ('BAN', 'Bancale'),
    ('SCA', 'Scatole'),
    ('SFU', 'Sfuso');

-- Transport by.
INSERT INTO Trasporti (Trasporto, Descrizione) VALUES
    ('MIT', 'Mittente'),
    ('DES', 'Destinatario'),
    ('VET', 'Vettore');

-- Delivery terms.
INSERT INTO Rese (Resa, Descrizione) VALUES
    ('FRD', 'Franco destino'),
    ('FRP', 'Franco partenza'),
    ('EXW', 'Franco fabbrica (EXW)'),
    ('DAP', 'Reso al luogo di destinazione (DAP)');

-- Agents: AG01 earns 5% on the total goods of the invoice, AG02 3% line by line.
INSERT INTO Agenti (Agente, RagSoc, SubAgente, TipoCalcolo, TipoLiquid, Valuta, Provv) VALUES
    ('AG01', 'Bellini Marco', NULL, 'T', 'F', 'S', 5),
    ('AG02', 'Cortesi Anna', NULL, 'L', 'F', 'S', 3);

-- Customer categories.
INSERT INTO Categorie (Categoria, Descrizione) VALUES
    ('IND', 'Industria e costruzioni'),
    ('INS', 'Installatori'),
    ('PRI', 'Privati'),
    ('PA', 'Pubblica amministrazione'),
    ('PRO', 'Professionisti'),
    ('EST', 'Clienti esteri');

-- Customer zones.
INSERT INTO Zone (Zona, Descrizione) VALUES
    ('BG', 'Bergamo e provincia'),
    ('LOM', 'Lombardia'),
    ('ITA', 'Resto d''Italia'),
    ('UE', 'Unione europea'),
    ('EXT', 'Paesi extra UE');

-- Customer class attributes.
INSERT INTO PdcClasseAttr (PdcClasse, PdcClasseAttr, Descrizione) VALUES
    (1, 'A', 'Clienti strategici'),
    (1, 'B', 'Clienti ordinari'),
    (2, 'RIV', 'Rivenditori'),
    (2, 'UTF', 'Utilizzatori finali');

-- Contracts: the public administration's order with its office code, CUP and CIG.
INSERT INTO Contratti (Contratto, Descrizione, FEUfficioIPA, FEIdDoc, FEData, FENumItem, FECodComm, CUP, CIG) VALUES
    ('SCUOLA-2026', 'Riqualificazione centrale termica scuola primaria', 'UFB4RT', 'DET-45/2026', '2026-02-20T00:00:00.000', NULL, NULL, 'J21B26000010004', 'B3C4D5E6F7');

-- Price lists.
INSERT INTO Listini (Listino, Descrizione, Ivato, Moneta, Sconto, ScoSomSost) VALUES
    ('BASE', 'Listino base', 'N', 'Euro', NULL, NULL),
    ('PUBBL', 'Listino al pubblico IVA inclusa', 'S', 'Euro', NULL, NULL),
    ('EXPUSD', 'Listino esportazione in dollari', 'N', 'USD', NULL, NULL);

-- ---------------------------------------------------------------------------------------------
-- Accounts: revenue and cost accounts, the suppliers and the customers

-- Revenue accounts (the company value CauCon.GruppoVen/MastroVen/ContoVen names 60/10/0001), the
-- cost accounts of a professional's services and the usual supplier of the stock articles (Tipo
-- "2").
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, Descrizione, RagSoc, RagSoc2, Cognome, Nome, StatoGiurid, Indirizzo, CAP, Localita, Pr, Comune, Stato, PartIva, CodFisc, Lingua, Telefono, EMail, EmailFat, EmailPEC, PersRiferimento, NoteFattura, Categoria, Zona, PdcClasseAttr1, PdcClasseAttr2, DicIntenti, NrPrgIntenti, DataRicComIntenti, NrDichIntenti, DataDichIntenti, FECodIPA, FETitolo, IvaCassaDisabil, MeseNoEf1, MeseNoEf2, GioMesSucc1, GioMesSucc2) VALUES
    ('60', '10', '0001', NULL, 'Ricavi per vendita di merci', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('60', '10', '0002', NULL, 'Ricavi per prestazioni di servizi', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('60', '10', '0003', NULL, 'Ricavi per vendite estero', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('60', '20', '0001', NULL, 'Rimborsi di spese di trasporto', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('60', '30', '0001', NULL, 'Rimborsi di imposta di bollo', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('70', '10', '0001', NULL, 'Consulenze tecniche e professionali', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('70', '10', '0002', NULL, 'Contributi integrativi casse di previdenza dei professionisti', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('12', '20', '0001', '2', 'Idrosanitaria Nord S.p.A.', 'Idrosanitaria Nord S.p.A.', NULL, NULL, NULL, 'G', 'Via Mecenate 90', '20138', 'Milano', 'MI', 'Milano', 'IT', '08234560152', '08234560152', NULL, '02 5067 1234', 'ordini@idrosanitarianord.example', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'N', 0, 0, 0, 0);

-- Customers (Tipo "3", group 04, ledger 10): an Italian company with a 7-character recipient code and
-- no due dates in August (moved to 10 September), a private person (code 0000000), a public
-- administration with split payment and a 6-character office code, a customer in the USA (US dollars),
-- an engineer (a supplier of the company too, named on the page as his electronic invoice names him),
-- an intra-EU customer, a customer with a declaration of intent and an installer paid by bank
-- transfer. Every customer but Great Lakes has an e-mail address, to which the invoices can be sent
-- as PDF; Edilnova wants its invoices at its third address (EmailFat 3). The certified mail (PEC)
-- is the fourth address (EmailPEC 4).
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, Descrizione, RagSoc, RagSoc2, Cognome, Nome, StatoGiurid, Indirizzo, CAP, Localita, Pr, Comune, Stato, PartIva, CodFisc, Lingua, Telefono, EMail, EMail3, EMail4, EmailFat, EmailPEC, PersRiferimento, NoteFattura, Categoria, Zona, PdcClasseAttr1, PdcClasseAttr2, DicIntenti, NrPrgIntenti, DataRicComIntenti, NrDichIntenti, DataDichIntenti, FECodIPA, FETitolo, IvaCassaDisabil, MeseNoEf1, MeseNoEf2, GioMesSucc1, GioMesSucc2) VALUES
    ('04', '10', '0001', '3', 'Edilnova Costruzioni S.p.A.', 'Edilnova Costruzioni S.p.A.', NULL, NULL, NULL, 'G', 'Via Industriale 45', '25125', 'Brescia', 'BS', 'Brescia', 'IT', '01876540178', '01876540178', NULL, '030 345 6789', 'amministrazione@edilnova.example', 'fatture@edilnova.example', 'edilnova@pec.edilnova.example', '3', '4', 'Geom. Luca Zanoni', NULL, 'IND', 'LOM', 'A', 'UTF', NULL, NULL, NULL, NULL, NULL, 'T9K3R7W', NULL, 'N', 8, 0, 10, 0),
    ('04', '10', '0002', '3', 'Rossi Giulia', 'Rossi Giulia', NULL, 'Rossi', 'Giulia', 'F', 'Via Pignolo 18', '24121', 'Bergamo', 'BG', 'Bergamo', 'IT', NULL, 'RSSGLI85E52A794E', NULL, '347 123 4567', 'giulia.rossi@posta.example', NULL, NULL, NULL, NULL, NULL, NULL, 'PRI', 'BG', 'B', 'UTF', NULL, NULL, NULL, NULL, NULL, '0000000', NULL, 'N', 0, 0, 0, 0),
    ('04', '10', '0003', '3', 'Comune di Borgo Orobico', 'Comune di Borgo Orobico', NULL, NULL, NULL, 'G', 'Piazza del Municipio 1', '24030', 'Borgo Orobico', 'BG', 'Borgo Orobico', 'IT', '00567890165', '80034560161', NULL, '035 987 6543', 'ufficiotecnico@comune.borgoorobico.example', NULL, 'protocollo@pec.comune.borgoorobico.example', NULL, '4', 'Ufficio tecnico comunale', NULL, 'PA', 'BG', 'A', 'UTF', NULL, NULL, NULL, NULL, NULL, 'UFB4RT', NULL, 'S', 0, 0, 0, 0),
    ('04', '10', '0004', '3', 'Great Lakes Machinery Inc.', 'Great Lakes Machinery Inc.', NULL, NULL, NULL, 'G', '1200 West Lake Street', '60607', 'Chicago (IL)', NULL, 'Chicago', 'US', '364127890', NULL, 'EN', '+1 312 555 0142', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'EST', 'EXT', 'B', 'RIV', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'N', 0, 0, 0, 0),
    ('04', '10', '0005', '3', 'Ferri Paolo', 'Ing. Paolo Ferri', NULL, 'Ferri', 'Paolo', 'F', 'Viale Papa Giovanni XXIII 60', '24121', 'Bergamo', 'BG', 'Bergamo', 'IT', '03987650169', 'FRRPLA72S03L400M', NULL, '035 221 3344', 'studio@ferringegneria.example', NULL, 'paolo.ferri@ingpec.example', NULL, '4', NULL, NULL, 'PRO', 'BG', 'B', 'UTF', NULL, NULL, NULL, NULL, NULL, '0000000', 'Ing.', 'N', 0, 0, 0, 0),
    ('04', '10', '0006', '3', 'Bauer Maschinenbau GmbH', 'Bauer Maschinenbau GmbH', NULL, NULL, NULL, 'G', 'Industriestrasse 12', '80939', 'München', NULL, 'München', 'DE', '811234567', NULL, NULL, '+49 89 1234 5670', 'einkauf@bauer-maschinenbau.example', NULL, NULL, NULL, NULL, NULL, NULL, 'EST', 'UE', 'B', 'RIV', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'N', 0, 0, 0, 0),
    ('04', '10', '0007', '3', 'Meccanica Brembana S.r.l.', 'Meccanica Brembana S.r.l.', NULL, NULL, NULL, 'G', 'Via dell''Artigianato 7', '24011', 'Almè', 'BG', 'Almè', 'IT', '02987650161', '02987650161', NULL, '035 640 1122', 'amministrazione@meccanicabrembana.example', NULL, 'meccanicabrembana@pec.example', NULL, '4', NULL, NULL, 'IND', 'BG', 'A', 'UTF', 'Dichiarazione d''intento n. 1 del 09/01/2026, protocollo di ricezione 26010912345678-000001', 1, '2026-01-12T00:00:00.000', 1, '2026-01-09T00:00:00.000', 'W4PQ2ZX', NULL, 'N', 0, 0, 0, 0),
    ('04', '10', '0008', '3', 'Idrotermica Seriana S.n.c. di Bonetti Luca & C.', 'Idrotermica Seriana S.n.c.', 'di Bonetti Luca & C.', NULL, NULL, 'G', 'Via Provinciale 88', '24021', 'Albino', 'BG', 'Albino', 'IT', '03456780166', '03456780166', NULL, '035 751 2233', 'info@idrotermicaseriana.example', NULL, 'idrotermicaseriana@pec.example', NULL, '4', NULL, NULL, 'INS', 'BG', 'B', 'RIV', NULL, NULL, NULL, NULL, NULL, '0000000', NULL, 'N', 0, 0, 0, 0);

-- Ing. Paolo Ferri's supplier account (Tipo "2"): an engineer in the ordinary tax regime (Ricl4
-- "RF01"), enrolled in INARCASSA, whose consultancy the company buys and invoices on his behalf
-- (invoice 22), paid by bank transfer to his account FOR01. His name is the one his electronic
-- invoice gives the seller (title, name and surname), so that page and document name him alike.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, Descrizione, RagSoc, RagSoc2, Cognome, Nome, StatoGiurid, Indirizzo, CAP, Localita, Pr, Comune, Stato, PartIva, CodFisc, Lingua, Telefono, EMail, EMail4, EmailPEC, FETitolo, IvaCassaDisabil, Ricl4, MeseNoEf1, MeseNoEf2, GioMesSucc1, GioMesSucc2) VALUES
    ('12', '20', '0002', '2', 'Ferri Paolo', 'Ing. Paolo Ferri', NULL, 'Ferri', 'Paolo', 'F', 'Viale Papa Giovanni XXIII 60', '24121', 'Bergamo', 'BG', 'Bergamo', 'IT', '03987650169', 'FRRPLA72S03L400M', NULL, '035 221 3344', 'studio@ferringegneria.example', 'paolo.ferri@ingpec.example', '4', 'Ing.', 'N', 'RF01', 0, 0, 0, 0);

-- Shipping addresses.
INSERT INTO IndSped (Gruppo, Mastro, Conto, IndSped, RagSoc, RagSoc2, Indirizzo, CAP, Localita, Pr, Stato, Comune, IndPrincFatt, NoteSped) VALUES
    ('04', '10', '0001', 'CANT01', 'Edilnova Costruzioni S.p.A.', 'Cantiere di Treviglio', 'Via Roggia Vignola 22', '24047', 'Treviglio', 'BG', 'IT', 'Treviglio', 'N', 'Consegne dalle 8 alle 12'),
    ('04', '10', '0008', 'MAG02', 'Idrotermica Seriana S.n.c.', 'Magazzino', 'Via Lungo Serio 5', '24021', 'Albino', 'BG', 'IT', 'Albino', 'N', NULL);

-- Declarations of intent: Meccanica Brembana buys without VAT as a habitual exporter.
INSERT INTO PdcDicIntenti (Gruppo, Mastro, Conto, PdcDicIntenti, ProtRicezione, DataRicAE, NrDichIntenti, DataDichIntenti, NrPrgIntenti) VALUES
    ('04', '10', '0007', 1, '26010912345678-000001', '2026-01-12T00:00:00.000', 1, '2026-01-09T00:00:00.000', 1);

-- ---------------------------------------------------------------------------------------------
-- Articles, price lists and lots

-- Article classes.
INSERT INTO ArtClasseAttr (ArtClasse, ArtClasseAttr, Descrizione) VALUES
    (1, 'IDR', 'Idraulica'),
    (1, 'TER', 'Termotecnica'),
    (1, 'EDI', 'Editoria tecnica'),
    (1, 'SRV', 'Servizi'),
    (1, 'SIC', 'Abbigliamento di sicurezza');

-- Articles: ArtMag "S" for the stock articles; the two services are not kept in stock.
-- SIL-300 is sold by lot, POM-CIR by serial number. DistBase "3": a component that a production
-- movement unloads.
INSERT INTO Articoli (Articolo, Descrizione, ArtMag, ArtUM, ArtUMVen, FatConVen, FatConAcq, ScortaMinima, Cauzione, DistBase, IvaAcquisti, IvaVendite, ArtClasseAttr1, GruppoForAb, MastroForAb, ContoForAb, Inattivo) VALUES
    ('VAL-SF12', 'Valvola a sfera 1/2" in ottone', 'S', 'PZ', 'PZ', 1, 1, 5, 'N', '3', '22', '22', 'IDR', '12', '20', '0001', 'N'),
    ('TUB-MS20', 'Tubo multistrato 20x2 mm', 'S', 'M', 'M', 1, 1, 5, 'N', '3', '22', '22', 'IDR', '12', '20', '0001', 'N'),
    ('RAC-PF20', 'Raccordo a pressare diritto 20 mm', 'S', 'PZ', 'PZ', 1, 1, 5, 'N', 'N', '22', '22', 'IDR', '12', '20', '0001', 'N'),
    ('SIL-300', 'Sigillante siliconico neutro 300 ml', 'S', 'PZ', 'PZ', 1, 1, 5, 'N', 'N', '22', '22', 'IDR', '12', '20', '0001', 'N'),
    ('POM-CIR', 'Circolatore elettronico a basso consumo', 'S', 'PZ', 'PZ', 1, 1, 5, 'N', '3', '22', '22', 'TER', '12', '20', '0001', 'N'),
    ('CAL-24K', 'Caldaia a condensazione 24 kW', 'S', 'PZ', 'PZ', 1, 1, 5, 'N', '3', '22', '22', 'TER', '12', '20', '0001', 'N'),
    ('TER-SMART', 'Termostato ambiente Wi-Fi', 'S', 'PZ', 'PZ', 1, 1, 5, 'N', '3', '22', '22', 'TER', '12', '20', '0001', 'N'),
    ('LIB-TEC', 'Manuale dell''installatore termoidraulico', 'S', 'PZ', 'PZ', 1, 1, 5, 'N', 'N', '4', '4', 'EDI', '12', '20', '0001', 'N'),
    ('SRV-MONT', 'Manodopera per installazione impianti', 'N', 'ORE', 'ORE', 1, 1, 0, 'N', 'N', '22', '22', 'SRV', NULL, NULL, NULL, 'N'),
    ('SRV-CONS', 'Consulenza tecnica e progettazione impianti', 'N', 'ORE', 'ORE', 1, 1, 0, 'N', 'N', '22', '22', 'SRV', NULL, NULL, NULL, 'N');

-- Articles kept by size (or shoe size) and colour: their stock, movements, costs and prices are kept
-- per level (Livello1, Livello2; FlagLivLis "2": costs and prices by both levels).
INSERT INTO Articoli (Articolo, Descrizione, ArtMag, ArtUM, ArtUMVen, FatConVen, FatConAcq, ScortaMinima, Cauzione, DistBase, IvaAcquisti, IvaVendite, LivGruppo1, LivGruppo2, FlagLivLis, ArtClasseAttr1, GruppoForAb, MastroForAb, ContoForAb, Inattivo) VALUES
    ('TUT-LAV', 'Tuta da lavoro in cotone', 'S', 'PZ', 'PZ', 1, 1, 0, 'N', 'N', '22', '22', 'TAGLIE', 'COLORI', '2', 'SIC', '12', '20', '0001', 'N'),
    ('SCA-S3', 'Scarpa antinfortunistica S3', 'S', 'PZ', 'PZ', 1, 1, 0, 'N', 'N', '22', '22', 'NUMERI', 'COLORI', '2', 'SIC', '12', '20', '0001', 'N');

-- A bill of materials: the kit (DistBase "1") holds a boiler, a thermostat and a pump group, a
-- sub-assembly (DistBase "2") of a pump, two valves and three metres of pipe.
INSERT INTO Articoli (Articolo, Descrizione, ArtMag, ArtUM, ArtUMVen, FatConVen, FatConAcq, ScortaMinima, Cauzione, DistBase, IvaAcquisti, IvaVendite, ArtClasseAttr1, GruppoForAb, MastroForAb, ContoForAb, Inattivo) VALUES
    ('KIT-CT24', 'Kit centrale termica 24 kW premontata', 'S', 'PZ', 'PZ', 1, 1, 0, 'N', '1', '22', '22', 'TER', NULL, NULL, NULL, 'N'),
    ('GRP-IDR', 'Gruppo idraulico di mandata', 'S', 'PZ', 'PZ', 1, 1, 0, 'N', '2', '22', '22', 'IDR', NULL, NULL, NULL, 'N');

-- Links of the bills of materials, the components valued at their weighted average cost ("M").
INSERT INTO ArtLegami (ArticoloPadre, ArticoloFiglio, UM, Qta, QualeImporto, Listino) VALUES
    ('KIT-CT24', 'CAL-24K', 'PZ', 1, 'M', NULL),
    ('KIT-CT24', 'GRP-IDR', 'PZ', 1, 'M', NULL),
    ('KIT-CT24', 'TER-SMART', 'PZ', 1, 'M', NULL),
    ('GRP-IDR', 'POM-CIR', 'PZ', 1, 'M', NULL),
    ('GRP-IDR', 'VAL-SF12', 'PZ', 2, 'M', NULL),
    ('GRP-IDR', 'TUB-MS20', 'M', 3, 'M', NULL);

-- Levels: sizes, shoe sizes and colours.
INSERT INTO Livelli (Livello, Descrizione) VALUES
    ('M', 'Taglia M'),
    ('L', 'Taglia L'),
    ('42', 'Numero 42'),
    ('43', 'Numero 43'),
    ('BLU', 'Blu'),
    ('GRI', 'Grigio'),
    ('NER', 'Nero');

-- English descriptions for the customer in the USA.
INSERT INTO ArtLingue (Articolo, Lingua, Descrizione, DesLunga) VALUES
    ('CAL-24K', 'EN', 'Condensing boiler 24 kW', NULL),
    ('POM-CIR', 'EN', 'High-efficiency circulating pump', NULL);

-- Prices from 01/01/2026 ("~ç~": no size or colour level).
INSERT INTO ArtListini (Articolo, Livello1, Livello2, Listino, DataInizio, DataFine, Prezzo) VALUES
    ('VAL-SF12', '~ç~', '~ç~', 'BASE', '2026-01-01T00:00:00.000', NULL, 8.50),
    ('VAL-SF12', '~ç~', '~ç~', 'PUBBL', '2026-01-01T00:00:00.000', NULL, 10.37),
    ('TUB-MS20', '~ç~', '~ç~', 'BASE', '2026-01-01T00:00:00.000', NULL, 2.35),
    ('TUB-MS20', '~ç~', '~ç~', 'PUBBL', '2026-01-01T00:00:00.000', NULL, 2.87),
    ('RAC-PF20', '~ç~', '~ç~', 'BASE', '2026-01-01T00:00:00.000', NULL, 3.90),
    ('RAC-PF20', '~ç~', '~ç~', 'PUBBL', '2026-01-01T00:00:00.000', NULL, 4.76),
    ('SIL-300', '~ç~', '~ç~', 'BASE', '2026-01-01T00:00:00.000', NULL, 6.20),
    ('SIL-300', '~ç~', '~ç~', 'PUBBL', '2026-01-01T00:00:00.000', NULL, 7.56),
    ('POM-CIR', '~ç~', '~ç~', 'BASE', '2026-01-01T00:00:00.000', NULL, 189.00),
    ('POM-CIR', '~ç~', '~ç~', 'PUBBL', '2026-01-01T00:00:00.000', NULL, 230.58),
    ('CAL-24K', '~ç~', '~ç~', 'BASE', '2026-01-01T00:00:00.000', NULL, 1450.00),
    ('CAL-24K', '~ç~', '~ç~', 'PUBBL', '2026-01-01T00:00:00.000', NULL, 1769.00),
    ('TER-SMART', '~ç~', '~ç~', 'BASE', '2026-01-01T00:00:00.000', NULL, 129.00),
    ('TER-SMART', '~ç~', '~ç~', 'PUBBL', '2026-01-01T00:00:00.000', NULL, 157.38),
    ('LIB-TEC', '~ç~', '~ç~', 'BASE', '2026-01-01T00:00:00.000', NULL, 35.00),
    ('LIB-TEC', '~ç~', '~ç~', 'PUBBL', '2026-01-01T00:00:00.000', NULL, 36.40),
    ('SRV-MONT', '~ç~', '~ç~', 'BASE', '2026-01-01T00:00:00.000', NULL, 45.00),
    ('SRV-MONT', '~ç~', '~ç~', 'PUBBL', '2026-01-01T00:00:00.000', NULL, 54.90),
    ('SRV-CONS', '~ç~', '~ç~', 'BASE', '2026-01-01T00:00:00.000', NULL, 70.00),
    ('SRV-CONS', '~ç~', '~ç~', 'PUBBL', '2026-01-01T00:00:00.000', NULL, 85.40),
    ('CAL-24K', '~ç~', '~ç~', 'EXPUSD', '2026-01-01T00:00:00.000', NULL, 1590.00),
    ('POM-CIR', '~ç~', '~ç~', 'EXPUSD', '2026-01-01T00:00:00.000', NULL, 205.00),
    ('TUT-LAV', '~ç~', '~ç~', 'BASE', '2026-01-01T00:00:00.000', NULL, 32.00),
    ('SCA-S3', '~ç~', '~ç~', 'BASE', '2026-01-01T00:00:00.000', NULL, 64.00),
    ('KIT-CT24', '~ç~', '~ç~', 'BASE', '2026-01-01T00:00:00.000', NULL, 2150.00);

-- Lots of the sealant, as the supplier delivered them.
INSERT INTO Lotti (NrProgLotto, Lotto, GruppoCliFor, MastroCliFor, ContoCliFor, Articolo, Descrizione, DataScadenza, Categoria, Trattamento, Confezione, Specie) VALUES
    (1, 'L2601A', '12', '20', '0001', 'SIL-300', 'Produzione gennaio 2026', '2027-01-31T00:00:00.000', NULL, NULL, 'Cartuccia 300 ml', NULL),
    (1, 'L2602B', '12', '20', '0001', 'SIL-300', 'Produzione febbraio 2026', '2027-02-28T00:00:00.000', NULL, NULL, 'Cartuccia 300 ml', NULL);

-- ---------------------------------------------------------------------------------------------
-- Registers and counters

-- Sales VAT register "A": in 2026 the last number printed is 3 (10/02/2026). Credit notes take the
-- invoice numbers (company value Ditta.NumNCSepar "N").
INSERT INTO LibriIva (Anno, TipoReg, Pref, Descrizione, Attivita, NumDoc, DataUltDoc, NumDocNC, DataUltDocNC) VALUES
    (2025, 'V', 'A', 'Registro fatture di vendita', '1', 412, '2025-12-31T00:00:00.000', 0, NULL),
    (2026, 'V', 'A', 'Registro fatture di vendita', '1', 3, '2026-02-10T00:00:00.000', 0, NULL);

-- Monthly VAT settlement, no VAT for cash.
INSERT INTO IvaRiep (Anno, DitAttivita, TipoLiq, IvaPerCassaDa, IvaPerCassaA) VALUES
    (2026, '1', 'M', NULL, NULL);

-- ---------------------------------------------------------------------------------------------
-- Delivery notes: each was posted to the warehouse when it was issued

-- Delivery-note headers (NumMovim: their warehouse movement).
INSERT INTO DdtTest (Anno, NumRif, FattDocumento, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, AnnoMovim, NumMovim) VALUES
    (2026, 1, 'DDT', '', 1, '2026-01-08T00:00:00.000', '2026-01-08T00:00:00.000', '04', '10', '0001', 2026, 3),
    (2026, 2, 'DDT', '', 2, '2026-01-22T00:00:00.000', '2026-01-22T00:00:00.000', '04', '10', '0001', 2026, 5),
    (2026, 3, 'DDT', '', 3, '2026-03-03T00:00:00.000', '2026-03-03T00:00:00.000', '04', '10', '0001', 2026, 7),
    (2026, 4, 'DDT', '', 4, '2026-03-05T00:00:00.000', '2026-03-05T00:00:00.000', '04', '10', '0008', 2026, 8),
    (2026, 5, 'DDT', '', 5, '2026-03-12T00:00:00.000', '2026-03-12T00:00:00.000', '04', '10', '0001', 2026, 9),
    (2026, 6, 'DDT', '', 6, '2026-03-17T00:00:00.000', '2026-03-17T00:00:00.000', '04', '10', '0008', 2026, 10);

-- Delivery-note lines.
INSERT INTO DdtDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, Qta) VALUES
    (2026, 1, 1, 1, 'A', 'RAC-PF20', 'Raccordo a pressare diritto 20 mm', 100),
    (2026, 1, 2, 2, 'A', 'TUB-MS20', 'Tubo multistrato 20x2 mm', 150),
    (2026, 2, 1, 1, 'A', 'CAL-24K', 'Caldaia a condensazione 24 kW', 1),
    (2026, 3, 1, 1, 'A', 'TUB-MS20', 'Tubo multistrato 20x2 mm', 300),
    (2026, 3, 2, 2, 'A', 'RAC-PF20', 'Raccordo a pressare diritto 20 mm', 200),
    (2026, 4, 1, 1, 'A', 'RAC-PF20', 'Raccordo a pressare diritto 20 mm', 50),
    (2026, 4, 2, 2, 'A', 'TUB-MS20', 'Tubo multistrato 20x2 mm', 100),
    (2026, 5, 1, 1, 'A', 'VAL-SF12', 'Valvola a sfera 1/2" in ottone', 60),
    (2026, 5, 2, 2, 'A', 'POM-CIR', 'Circolatore elettronico a basso consumo', 2),
    (2026, 6, 1, 1, 'A', 'RAC-PF20', 'Raccordo a pressare diritto 20 mm', 70),
    (2026, 6, 2, 2, 'A', 'VAL-SF12', 'Valvola a sfera 1/2" in ottone', 20);

-- ---------------------------------------------------------------------------------------------
-- Invoices, one block each: header (FatTest), lines, expenses, due dates and the rest.
-- Header: Stato "" not yet printed (NumDoc 0), "S" printed; FattAccomp "N" direct and summary,
-- "S" accompanying, "D" retail; Riepilogativa "S" summary of delivery notes, RagDDT "A" with equal
-- articles summed; TotMerce and TotDocum as the entry program left them. Lines: "A" articles, "D"
-- descriptions; ValTotale is the amount after the discount chain ScontoTot; a line taken from a
-- delivery note names it (TipoProv "D"). A summary invoice carries the references of its delivery
-- notes as the evasion of the notes writes them: a description line "Rif. DDT n. <n> del <date>"
-- before the lines of each note, or all of them at the top when equal articles are summed. Due
-- dates as the entry program computed them from the payment terms, from the invoice's date: the
-- date printed on it (DataDoc) once printed, else the working date 31/03/2026, which a final print
-- gives the invoice (the print date, Personal.Zornature.§DataDoc "N" in menu.ini). They add up to
-- the amount to pay (total less withholding tax, less VAT under split payment). An invoice that
-- charges the stamp duty has the stamp in its e-invoice record (FatTestFE) as the entry writes it:
-- FENumeroBollo "SI" (stamp duty paid virtually) and FEImportoBollo, the stamp charged; its
-- FatturaPA document carries them as DatiBollo.

-- Invoice 1 (FT, 1/A of 15/01/2026): Edilnova Costruzioni S.p.A., direct invoice, printed and sent to the hub.
-- Amounts: goods 1141.00, taxable 1166.00, VAT 256.52, total 1422.52
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, Pagamento, Listino, Banca, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, PercRitAcc, Agente1, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, NumNota1, IvaSosp, StatoInvEmail, AnnoMovim, NumMovim) VALUES
    (2026, 1, 'FT', '3', 'A', 1, '2026-01-15T00:00:00.000', '2026-01-15T00:00:00.000', 'S', 'N', 'N', '', '04', '10', '0001', 'RB306090', 'BASE', 'CLI01', 'Euro', 1, 'N', 0, 0, 'N', 0, 'AG01', 'S', 'N', 5, 0, 1141.00, 1422.52, 'SEDE', 'N02', 'N', 'N', 2026, 4);
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 1, 1, 1, 'A', 'VAL-SF12', 'Valvola a sfera 1/2" in ottone', 'PZ', 1, 40, 8.50, 340.00, 658332, 340.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL),
    (2026, 1, 2, 2, 'A', 'TUB-MS20', 'Tubo multistrato 20x2 mm', 'M', 1, 200, 2.35, 423.00, 819042, 423.00, '10', 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL),
    (2026, 1, 3, 3, 'A', 'POM-CIR', 'Circolatore elettronico a basso consumo', 'PZ', 1, 2, 189.00, 378.00, 731910, 378.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL);
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, TipoAddebito, Percentuale, Importo, ImportoMin, ImportoMax, SoggRitAcc, CassaPrev, Gruppo, Mastro, Conto) VALUES
    (2026, 1, 1, 'TRA', '22', 'I', 0, 25.00, 0, 0, 'N', 'N', '60', '20', '0001');
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 1, 1, '2026-02-28T00:00:00.000', 474.17, 474.17, 0, 0, 'RB306090', 'RB', 'N'),
    (2026, 1, 2, '2026-03-31T00:00:00.000', 474.17, 474.17, 0, 0, 'RB306090', 'RB', 'N'),
    (2026, 1, 3, '2026-04-30T00:00:00.000', 474.18, 474.18, 0, 0, 'RB306090', 'RB', 'N');
INSERT INTO FatTestFE (Anno, NumRif, FEHubInvio, FEFileXML, FEHubTermInvio, FEHubStatoIniz, FEAllegPdf) VALUES
    (2026, 1, 'I', 'IT03125460166_AC001.hub', 'POSTAZIONE1', 'DV', 'N');

-- Invoice 2 (FTR, 2/A of 31/01/2026): Edilnova Costruzioni S.p.A., summary of delivery notes 1 and 2, printed.
-- Amounts: goods 2192.50, taxable 2192.50, VAT 482.35, total 2674.85
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, Pagamento, Listino, Banca, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, PercRitAcc, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, IvaSosp, StatoInvEmail) VALUES
    (2026, 2, 'FTR', '3', 'A', 2, '2026-01-31T00:00:00.000', '2026-01-31T00:00:00.000', 'S', 'N', 'S', '', '04', '10', '0001', 'RB3060', 'BASE', 'CLI01', 'Euro', 1, 'N', 0, 0, 'N', 0, 'N', 'N', 0, 0, 2192.50, 2674.85, 'SEDE', 'N', 'N');
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 2, 1, 1, 'D', NULL, 'Rif. DDT n. 1 del 08/01/2026', NULL, NULL, 0, 0, 0, 0, 0, NULL, 'N', NULL, 'N', 'N', 'N', NULL, NULL, NULL, 'N', NULL, NULL, NULL, NULL),
    (2026, 2, 2, 2, 'A', 'RAC-PF20', 'Raccordo a pressare diritto 20 mm', 'PZ', 1, 100, 3.90, 390.00, 755145, 390.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', 'D', 2026, 1, 1),
    (2026, 2, 3, 3, 'A', 'TUB-MS20', 'Tubo multistrato 20x2 mm', 'M', 1, 150, 2.35, 352.50, 682535, 352.50, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', 'D', 2026, 1, 2),
    (2026, 2, 4, 4, 'D', NULL, 'Rif. DDT n. 2 del 22/01/2026', NULL, NULL, 0, 0, 0, 0, 0, NULL, 'N', NULL, 'N', 'N', 'N', NULL, NULL, NULL, 'N', NULL, NULL, NULL, NULL),
    (2026, 2, 5, 5, 'A', 'CAL-24K', 'Caldaia a condensazione 24 kW', 'PZ', 1, 1, 1450.00, 1450.00, 2807592, 1450.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', 'D', 2026, 2, 1);
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 2, 1, '2026-02-28T00:00:00.000', 1337.43, 1337.43, 0, 0, 'RB3060', 'RB', 'N'),
    (2026, 2, 2, '2026-03-31T00:00:00.000', 1337.42, 1337.42, 0, 0, 'RB3060', 'RB', 'N');

-- Invoice 3 (FTA, 3/A of 10/02/2026): Bauer Maschinenbau GmbH, accompanying invoice to an EU customer, printed.
-- Amounts: goods 2150.00, taxable 2150.00, VAT 0.00, total 2150.00
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, Trasporto, Vettore, CauTrasporto, AspettoBene, Resa, DataRitiroMerce, OraRitiroMerce, DataInizioTrasp, OraInizioTrasp, Pagamento, Listino, FEBanca, Iva, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, Peso, PercRitAcc, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, IvaSosp, StatoInvEmail, AnnoMovim, NumMovim) VALUES
    (2026, 3, 'FTA', '3', 'A', 3, '2026-02-10T00:00:00.000', '2026-02-10T00:00:00.000', 'S', 'S', 'N', '', '04', '10', '0006', 'VET', 'V01', 'VEN', 'BAN', 'DAP', '2026-02-10T00:00:00.000', '1899-12-30T09:00:00.000', '2026-02-10T00:00:00.000', '1899-12-30T09:30:00.000', 'BB60FM', 'BASE', 'BOC01', 'NI41', 'Euro', 1, 'N', 0, 0, 'N', 180, 0, 'N', 'N', 0, 0, 2150.00, 2150.00, 'SEDE', 'N', 'N', 2026, 6);
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 3, 1, 1, 'A', 'POM-CIR', 'Circolatore elettronico a basso consumo', 'PZ', 1, 10, 175.00, 1750.00, 3388473, 1750.00, NULL, 'S', 'NI41', 'N', 'N', 'N', '60', '10', '0003', 'N', NULL, NULL, NULL, NULL),
    (2026, 3, 2, 2, 'A', 'VAL-SF12', 'Valvola a sfera 1/2" in ottone', 'PZ', 1, 50, 8.00, 400.00, 774508, 400.00, NULL, 'S', 'NI41', 'N', 'N', 'N', '60', '10', '0003', 'N', NULL, NULL, NULL, NULL);
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 3, 1, '2026-04-30T00:00:00.000', 2150.00, 2150.00, 0, 0, 'BB60FM', 'BB', 'N');

-- Invoice 4 (FT, not yet numbered): Edilnova Costruzioni S.p.A., direct invoice with a discount chain, two VAT rates, an agent and transport costs, not yet printed.
-- Amounts: goods 2772.50, taxable 2812.50, VAT 612.45, total 3424.95
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, IndSped, Pagamento, Listino, Banca, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, PercRitAcc, Agente1, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, RifCli, IvaSosp, StatoInvEmail) VALUES
    (2026, 4, 'FT', '3', 'A', 0, '2026-03-04T00:00:00.000', '', 'N', 'N', '', '04', '10', '0001', 'CANT01', 'RB306090', 'BASE', 'CLI01', 'Euro', 1, 'N', 0, 0, 'N', 0, 'AG01', 'S', 'N', 5, 0, 2772.50, 3424.95, 'SEDE', 'Ordine n. 118 del 25/02/2026', 'N', 'N');
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 4, 1, 1, 'A', 'CAL-24K', 'Caldaia a condensazione 24 kW', 'PZ', 1, 2, 1450.00, 2479.50, 4800981, 2479.50, '10+5', 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL),
    (2026, 4, 2, 2, 'A', 'TER-SMART', 'Termostato ambiente Wi-Fi', 'PZ', 1, 2, 129.00, 258.00, 499558, 258.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL),
    (2026, 4, 3, 3, 'A', 'LIB-TEC', 'Manuale dell''installatore termoidraulico', 'PZ', 1, 1, 35.00, 35.00, 67769, 35.00, NULL, 'S', '4', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL),
    (2026, 4, 4, 4, 'D', NULL, 'Consegna presso il cantiere di Treviglio', NULL, NULL, 0, 0, 0, 0, 0, NULL, 'N', NULL, 'N', 'N', 'N', NULL, NULL, NULL, 'N', NULL, NULL, NULL, NULL);
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, TipoAddebito, Percentuale, Importo, ImportoMin, ImportoMax, SoggRitAcc, CassaPrev, Gruppo, Mastro, Conto) VALUES
    (2026, 4, 1, 'TRA', '22', 'I', 0, 40.00, 0, 0, 'N', 'N', '60', '20', '0001');
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 4, 1, '2026-04-30T00:00:00.000', 1141.65, 1141.65, 0, 0, 'RB306090', 'RB', 'N'),
    (2026, 4, 2, '2026-05-31T00:00:00.000', 1141.65, 1141.65, 0, 0, 'RB306090', 'RB', 'N'),
    (2026, 4, 3, '2026-06-30T00:00:00.000', 1141.65, 1141.65, 0, 0, 'RB306090', 'RB', 'N');

-- Invoice 5 (FTR, not yet numbered): Edilnova Costruzioni S.p.A., summary of delivery notes 3 and 5, not yet printed.
-- Amounts: goods 2373.00, taxable 2373.00, VAT 522.06, total 2895.06
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, Pagamento, Listino, Banca, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, PercRitAcc, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, IvaSosp, StatoInvEmail) VALUES
    (2026, 5, 'FTR', '3', 'A', 0, '2026-03-31T00:00:00.000', '', 'N', 'S', '', '04', '10', '0001', 'RB3060', 'BASE', 'CLI01', 'Euro', 1, 'N', 0, 0, 'N', 0, 'N', 'N', 0, 0, 2373.00, 2895.06, 'SEDE', 'N', 'N');
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 5, 1, 1, 'D', NULL, 'Rif. DDT n. 3 del 03/03/2026', NULL, NULL, 0, 0, 0, 0, 0, NULL, 'N', NULL, 'N', 'N', 'N', NULL, NULL, NULL, 'N', NULL, NULL, NULL, NULL),
    (2026, 5, 2, 2, 'A', 'TUB-MS20', 'Tubo multistrato 20x2 mm', 'M', 1, 300, 2.35, 705.00, 1365070, 705.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', 'D', 2026, 3, 1),
    (2026, 5, 3, 3, 'A', 'RAC-PF20', 'Raccordo a pressare diritto 20 mm', 'PZ', 1, 200, 3.90, 780.00, 1510291, 780.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', 'D', 2026, 3, 2),
    (2026, 5, 4, 4, 'D', NULL, 'Rif. DDT n. 5 del 12/03/2026', NULL, NULL, 0, 0, 0, 0, 0, NULL, 'N', NULL, 'N', 'N', 'N', NULL, NULL, NULL, 'N', NULL, NULL, NULL, NULL),
    (2026, 5, 5, 5, 'A', 'VAL-SF12', 'Valvola a sfera 1/2" in ottone', 'PZ', 1, 60, 8.50, 510.00, 987498, 510.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', 'D', 2026, 5, 1),
    (2026, 5, 6, 6, 'A', 'POM-CIR', 'Circolatore elettronico a basso consumo', 'PZ', 1, 2, 189.00, 378.00, 731910, 378.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', 'D', 2026, 5, 2);
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 5, 1, '2026-04-30T00:00:00.000', 1447.53, 1447.53, 0, 0, 'RB3060', 'RB', 'N'),
    (2026, 5, 2, '2026-05-31T00:00:00.000', 1447.53, 1447.53, 0, 0, 'RB3060', 'RB', 'N');

-- Invoice 6 (FTR, not yet numbered): Idrotermica Seriana S.n.c. di Bonetti Luca & C., summary of delivery notes 4 and 6 with equal articles summed, not yet printed.
-- Amounts: goods 838.00, taxable 838.00, VAT 184.36, total 1022.36
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, Pagamento, Listino, FEBanca, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, PercRitAcc, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, IvaSosp, StatoInvEmail) VALUES
    (2026, 6, 'FTR', '3', 'A', 0, '2026-03-31T00:00:00.000', '', 'N', 'S', 'A', '04', '10', '0008', 'BB30', 'BASE', 'BOC01', 'Euro', 1, 'N', 0, 0, 'N', 0, 'N', 'N', 0, 0, 838.00, 1022.36, 'SEDE', 'N', 'N');
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 6, 1, 1, 'D', NULL, 'Rif. DDT n. 4 del 05/03/2026', NULL, NULL, 0, 0, 0, 0, 0, NULL, 'N', NULL, 'N', 'N', 'N', NULL, NULL, NULL, 'N', NULL, NULL, NULL, NULL),
    (2026, 6, 2, 2, 'D', NULL, 'Rif. DDT n. 6 del 17/03/2026', NULL, NULL, 0, 0, 0, 0, 0, NULL, 'N', NULL, 'N', 'N', 'N', NULL, NULL, NULL, 'N', NULL, NULL, NULL, NULL),
    (2026, 6, 3, 3, 'A', 'RAC-PF20', 'Raccordo a pressare diritto 20 mm', 'PZ', 1, 120, 3.70, 444.00, 859704, 444.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', 'D', NULL, NULL, NULL),
    (2026, 6, 4, 4, 'A', 'TUB-MS20', 'Tubo multistrato 20x2 mm', 'M', 1, 100, 2.30, 230.00, 445342, 230.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', 'D', NULL, NULL, NULL),
    (2026, 6, 5, 5, 'A', 'VAL-SF12', 'Valvola a sfera 1/2" in ottone', 'PZ', 1, 20, 8.20, 164.00, 317548, 164.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', 'D', NULL, NULL, NULL);
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 6, 1, '2026-04-30T00:00:00.000', 1022.36, 1022.36, 0, 0, 'BB30', 'BB', 'N');
INSERT INTO FatAccum (FatAnno, FatNumRif, FatRigDet, DdtAnno, DdtNumRif, DdtRigDet) VALUES
    (2026, 6, 3, 2026, 4, 1),
    (2026, 6, 3, 2026, 6, 1),
    (2026, 6, 4, 2026, 4, 2),
    (2026, 6, 5, 2026, 6, 2);

-- Invoice 7 (FTA, not yet numbered): Idrotermica Seriana S.n.c. di Bonetti Luca & C., accompanying invoice with lots, not yet printed.
-- Amounts: goods 412.20, taxable 412.20, VAT 90.68, total 502.88
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, Trasporto, CauTrasporto, AspettoBene, Resa, Pagamento, Listino, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, Peso, PercRitAcc, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, IvaSosp, StatoInvEmail) VALUES
    (2026, 7, 'FTA', '3', 'A', 0, '2026-03-20T00:00:00.000', '', 'S', 'N', '', '04', '10', '0008', 'MIT', 'VEN', 'CAR', 'FRD', 'RD', 'BASE', 'Euro', 1, 'N', 0, 0, 'N', 35, 0, 'N', 'N', 0, 0, 412.20, 502.88, 'SEDE', 'N', 'N');
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 7, 1, 1, 'A', 'SIL-300', 'Sigillante siliconico neutro 300 ml', 'PZ', 1, 36, 6.20, 223.20, 432175, 223.20, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL),
    (2026, 7, 2, 2, 'A', 'POM-CIR', 'Circolatore elettronico a basso consumo', 'PZ', 1, 1, 189.00, 189.00, 365955, 189.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL);
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 7, 1, '2026-03-31T00:00:00.000', 502.88, 502.88, 0, 0, 'RD', 'RD', 'N');
INSERT INTO FattRintraccia (Anno, NumReg, RigLiv, Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, Lotto, NrProgLotto, DataReg, Qta, TipOpe) VALUES
    (2026, 7, 1, 'SIL-300', '12', '20', '0001', 'L2601A', 1, '2026-03-20T00:00:00.000', 20, 'S'),
    (2026, 7, 1, 'SIL-300', '12', '20', '0001', 'L2602B', 1, '2026-03-20T00:00:00.000', 16, 'S');

-- Invoice 8 (FTD, not yet numbered): Rossi Giulia, retail invoice with prices including VAT, not yet printed.
-- The boiler replaced in her home is a significant good of a maintenance service on a dwelling: the
-- labour (270.00) bears 10 %, the boiler (1450.00) 10 % up to the value of the rest of the service
-- (1720.00 - 1450.00 = 270.00) and 22 % on the excess (1180.00), a line without stock of its own.
-- Amounts: goods 2033.60, taxable 1720.00, VAT 313.60, total 2033.60
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, Pagamento, Listino, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, PercRitAcc, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, IvaSosp, StatoInvEmail) VALUES
    (2026, 8, 'FTD', '3', 'A', 0, '2026-03-23T00:00:00.000', '', 'D', 'N', '', '04', '10', '0002', 'RD', 'PUBBL', 'Euro', 1, 'S', 0, 0, 'N', 0, 'N', 'N', 0, 0, 2033.60, 2033.60, 'SEDE', 'N', 'N');
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 8, 1, 1, 'A', 'CAL-24K', 'Caldaia a condensazione 24 kW', 'PZ', 1, 1, 297.00, 297.00, 575072, 297.00, NULL, 'S', '10', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL),
    (2026, 8, 2, 2, 'M', NULL, 'Caldaia a condensazione 24 kW: quota eccedente', NULL, 1, 1, 1439.60, 1439.60, 2787454, 1439.60, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL),
    (2026, 8, 3, 3, 'A', 'SRV-MONT', 'Manodopera per installazione impianti', 'ORE', 1, 6, 49.50, 297.00, 575072, 297.00, NULL, 'S', '10', 'N', 'N', 'N', '60', '10', '0002', 'N', NULL, NULL, NULL, NULL),
    (2026, 8, 4, 4, 'D', NULL, 'Intervento di sostituzione del generatore di calore nell''abitazione del cliente', NULL, NULL, 0, 0, 0, 0, 0, NULL, 'N', NULL, 'N', 'N', 'N', NULL, NULL, NULL, 'N', NULL, NULL, NULL, NULL),
    (2026, 8, 5, 5, 'D', NULL, 'Manutenzione di abitazione privata: la caldaia, bene significativo (DM 29/12/1999), al 10% fino al valore della prestazione al netto del bene, al 22% per l''eccedenza (art. 7 c.1 lett. b L. 488/1999)', NULL, NULL, 0, 0, 0, 0, 0, NULL, 'N', NULL, 'N', 'N', 'N', NULL, NULL, NULL, 'N', NULL, NULL, NULL, NULL);
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 8, 1, '2026-03-31T00:00:00.000', 2033.60, 2033.60, 0, 0, 'RD', 'RD', 'N');

-- Invoice 9 (NC, not yet numbered): Edilnova Costruzioni S.p.A., credit note on invoice 1/A, not yet printed.
-- Amounts: goods 42.50, taxable 42.50, VAT 9.35, total 51.85
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, Pagamento, Listino, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, PercRitAcc, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, IvaSosp, PreDocOrig, NumDocOrig, DataDocOrig, StatoInvEmail) VALUES
    (2026, 9, 'NC', '3', 'A', 0, '2026-03-25T00:00:00.000', '', 'N', 'N', '', '04', '10', '0001', 'RD', 'BASE', 'Euro', 1, 'N', 0, 0, 'N', 0, 'N', 'N', 0, 0, 42.50, 51.85, 'SEDE', 'N', 'A', 1, '2026-01-15T00:00:00.000', 'N');
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 9, 1, 1, 'A', 'VAL-SF12', 'Valvola a sfera 1/2" in ottone', 'PZ', 1, 5, 8.50, 42.50, 82291, 42.50, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL),
    (2026, 9, 2, 2, 'D', NULL, 'Reso per difetto di fabbricazione', NULL, NULL, 0, 0, 0, 0, 0, NULL, 'N', NULL, 'N', 'N', 'N', NULL, NULL, NULL, 'N', NULL, NULL, NULL, NULL);
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 9, 1, '2026-03-31T00:00:00.000', 51.85, 51.85, 0, 0, 'RD', 'RD', 'N');

-- Invoice 10 (FTPA, not yet numbered): Comune di Borgo Orobico, public administration with split payment, not yet printed.
-- Amounts: goods 840.00, taxable 840.00, VAT 184.80, total 1024.80, to pay 840.00
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, Pagamento, Listino, FEBanca, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, PercRitAcc, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, Contratto, NumNota1, IvaSosp, StatoInvEmail) VALUES
    (2026, 10, 'FTPA', '3', 'A', 0, '2026-03-26T00:00:00.000', '', 'N', 'N', '', '04', '10', '0003', 'BB30', 'BASE', 'BOC01', 'Euro', 1, 'N', 0, 0, 'N', 0, 'N', 'N', 0, 0, 840.00, 1024.80, 'SEDE', 'SCUOLA-2026', 'N02', 'N', 'N');
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 10, 1, 1, 'A', 'POM-CIR', 'Circolatore elettronico a basso consumo', 'PZ', 1, 2, 189.00, 378.00, 731910, 378.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL),
    (2026, 10, 2, 2, 'A', 'SRV-MONT', 'Manodopera per installazione impianti', 'ORE', 1, 8, 45.00, 360.00, 697057, 360.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0002', 'N', NULL, NULL, NULL, NULL),
    (2026, 10, 3, 3, 'A', 'VAL-SF12', 'Valvola a sfera 1/2" in ottone', 'PZ', 1, 12, 8.50, 102.00, 197500, 102.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL);
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 10, 1, '2026-04-30T00:00:00.000', 840.00, 840.00, 0, 0, 'BB30', 'BB', 'N');
INSERT INTO FatTestFE (Anno, NumRif, FEOrdAcqIdDoc, FEOrdAcqData, FEOrdAcqCUP, FEOrdAcqCIG, FEAllegPdf) VALUES
    (2026, 10, 'DET-45/2026', '2026-02-20T00:00:00.000', 'J21B26000010004', 'B3C4D5E6F7', 'N');

-- Invoice 11 (FT, not yet numbered): Great Lakes Machinery Inc., export in US dollars, not yet printed.
-- Amounts in US dollars: goods 7590.00, taxable 7590.00, VAT 0.00, total 7590.00
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, Lingua, GruppoCli, MastroCli, ContoCli, Trasporto, RagSocVett, IndirizzoVett, CAPVett, LocalitaVett, PrVett, CauTrasporto, AspettoBene, Resa, Pagamento, Listino, FEBanca, Iva, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, PercRitAcc, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, IvaSosp, StatoInvEmail) VALUES
    (2026, 11, 'FT', '3', 'A', 0, '2026-03-27T00:00:00.000', '', 'N', 'N', '', 'EN', '04', '10', '0004', 'VET', 'Spedizioni Internazionali Orio S.r.l.', 'Via Aeroporto 13', '24050', 'Orio al Serio', 'BG', 'VEN', 'BAN', 'EXW', 'BB60FM', 'EXPUSD', 'BOC01', 'NI8A', 'USD', 1.0820, 'N', 0, 0, 'N', 0, 'N', 'N', 0, 0, 7590.00, 7590.00, 'SEDE', 'N', 'N');
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 11, 1, 1, 'A', 'CAL-24K', 'Caldaia a condensazione 24 kW', 'PZ', 1, 4, 1590.00, 6360.00, 11381395, 5878.00, NULL, 'S', 'NI8A', 'N', 'N', 'N', '60', '10', '0003', 'N', NULL, NULL, NULL, NULL),
    (2026, 11, 2, 2, 'A', 'POM-CIR', 'Circolatore elettronico a basso consumo', 'PZ', 1, 6, 205.00, 1230.00, 2201113, 1136.78, NULL, 'S', 'NI8A', 'N', 'N', 'N', '60', '10', '0003', 'N', NULL, NULL, NULL, NULL);
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 11, 1, '2026-05-31T00:00:00.000', 7590.00, 7014.79, 0, 0, 'BB60FM', 'BB', 'N');

-- Invoice 12 (FT, not yet numbered): Meccanica Brembana S.r.l., declaration of intent and stamp duty, not yet printed.
-- Amounts: goods 4575.00, taxable 4575.00, VAT 0.00, stamp 2.00, total 4577.00
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, Pagamento, Listino, Banca, Iva, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, PercRitAcc, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, IvaSosp, PdcDicIntenti, StatoInvEmail) VALUES
    (2026, 12, 'FT', '3', 'A', 0, '2026-03-27T00:00:00.000', '', 'N', 'N', '', '04', '10', '0007', 'RB3060', 'BASE', 'CLI02', 'NI8C', 'Euro', 1, 'N', 0, 0, 'S', 0, 'N', 'N', 0, 0, 4575.00, 4577.00, 'SEDE', 'N', 1, 'N');
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 12, 1, 1, 'A', 'CAL-24K', 'Caldaia a condensazione 24 kW', 'PZ', 1, 3, 1400.00, 4200.00, 8132334, 4200.00, NULL, 'S', 'NI8C', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL),
    (2026, 12, 2, 2, 'A', 'TER-SMART', 'Termostato ambiente Wi-Fi', 'PZ', 1, 3, 125.00, 375.00, 726101, 375.00, NULL, 'S', 'NI8C', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL);
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 12, 1, '2026-04-30T00:00:00.000', 2288.50, 2288.50, 0, 0, 'RB3060', 'RB', 'N'),
    (2026, 12, 2, '2026-05-31T00:00:00.000', 2288.50, 2288.50, 0, 0, 'RB3060', 'RB', 'N');
INSERT INTO FatTestFE (Anno, NumRif, FENumeroBollo, FEImportoBollo) VALUES
    (2026, 12, 'SI', 2.00);

-- Invoice 13 (FT, not yet numbered): Ferri Paolo, a check of the design of a heating system sold to the engineer, not yet printed.
-- Amounts: goods 840.00, taxable 840.00, VAT 184.80, total 1024.80
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, Pagamento, Listino, FEBanca, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, PercRitAcc, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, IvaSosp, StatoInvEmail) VALUES
    (2026, 13, 'FT', '3', 'A', 0, '2026-03-30T00:00:00.000', '', 'N', 'N', '', '04', '10', '0005', 'BB30', 'BASE', 'BOC01', 'Euro', 1, 'N', 0, 0, 'N', 0, 'N', 'N', 0, 0, 840.00, 1024.80, 'SEDE', 'N', 'N');
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 13, 1, 1, 'A', 'SRV-CONS', 'Consulenza tecnica e progettazione impianti', 'ORE', 1, 12, 70.00, 840.00, 1626467, 840.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0002', 'N', NULL, NULL, NULL, NULL),
    (2026, 13, 2, 2, 'D', NULL, 'Verifica del progetto di impianto termico - pratica n. 2026/014', NULL, NULL, 0, 0, 0, 0, 0, NULL, 'N', NULL, 'N', 'N', 'N', NULL, NULL, NULL, 'N', NULL, NULL, NULL, NULL);
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 13, 1, '2026-04-30T00:00:00.000', 1024.80, 1024.80, 0, 0, 'BB30', 'BB', 'N');

-- Invoice 14 (FTRC, not yet numbered): Edilnova Costruzioni S.p.A., reverse charge (construction subcontract), not yet printed.
-- Amounts: goods 1800.00, taxable 1800.00, VAT 0.00, total 1800.00
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, IndSped, Pagamento, Listino, Banca, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, PercRitAcc, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, NumNota1, IvaSosp, StatoInvEmail) VALUES
    (2026, 14, 'FTRC', '3', 'A', 0, '2026-03-31T00:00:00.000', '', 'N', 'N', '', '04', '10', '0001', 'CANT01', 'RB3060', 'BASE', 'CLI01', 'Euro', 1, 'N', 0, 0, 'N', 0, 'N', 'N', 0, 0, 1800.00, 1800.00, 'SEDE', 'N03', 'N', 'N');
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 14, 1, 1, 'D', NULL, 'Installazione impianto idrico-sanitario, cantiere di Treviglio', NULL, NULL, 0, 0, 0, 0, 0, NULL, 'N', NULL, 'N', 'N', 'N', NULL, NULL, NULL, 'N', NULL, NULL, NULL, NULL),
    (2026, 14, 2, 2, 'A', 'SRV-MONT', 'Manodopera per installazione impianti', 'ORE', 1, 40, 45.00, 1800.00, 3485286, 1800.00, NULL, 'S', 'N63', 'N', 'N', 'N', '60', '10', '0002', 'N', NULL, NULL, NULL, NULL),
    (2026, 14, 3, 3, 'D', NULL, 'Contratto di subappalto del 12/01/2026', NULL, NULL, 0, 0, 0, 0, 0, NULL, 'N', NULL, 'N', 'N', 'N', NULL, NULL, NULL, 'N', NULL, NULL, NULL, NULL);
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 14, 1, '2026-04-30T00:00:00.000', 900.00, 900.00, 0, 0, 'RB3060', 'RB', 'N'),
    (2026, 14, 2, '2026-05-31T00:00:00.000', 900.00, 900.00, 0, 0, 'RB3060', 'RB', 'N');

-- Invoice 15 (FT, not yet numbered): Idrotermica Seriana S.n.c. di Bonetti Luca & C., work clothes by size and colour (levels), not yet printed.
-- Amounts: goods 544.00, taxable 544.00, VAT 119.68, total 663.68
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, Pagamento, Listino, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, PercRitAcc, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, IvaSosp, StatoInvEmail) VALUES
    (2026, 15, 'FT', '3', 'A', 0, '2026-03-31T00:00:00.000', '', 'N', 'N', '', '04', '10', '0008', 'RD', 'BASE', 'Euro', 1, 'N', 0, 0, 'N', 0, 'N', 'N', 0, 0, 544.00, 663.68, 'SEDE', 'N', 'N');
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 15, 1, 1, 'A', 'TUT-LAV', 'Tuta da lavoro in cotone', 'PZ', 1, 9, 32.00, 288.00, 557646, 288.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL),
    (2026, 15, 2, 2, 'A', 'SCA-S3', 'Scarpa antinfortunistica S3', 'PZ', 1, 4, 64.00, 256.00, 495685, 256.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL);
INSERT INTO FatLiv (Anno, NumRif, RigLiv, Livello1, Livello2, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro) VALUES
    (2026, 15, 1, 'M', 'BLU', 'PZ', 1, 4, 32.00, 128.00, 247843, 128.00),
    (2026, 15, 1, 'L', 'BLU', 'PZ', 1, 3, 32.00, 96.00, 185882, 96.00),
    (2026, 15, 1, 'L', 'GRI', 'PZ', 1, 2, 32.00, 64.00, 123921, 64.00),
    (2026, 15, 2, '42', 'NER', 'PZ', 1, 2, 64.00, 128.00, 247843, 128.00),
    (2026, 15, 2, '43', 'NER', 'PZ', 1, 2, 64.00, 128.00, 247843, 128.00);
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 15, 1, '2026-03-31T00:00:00.000', 663.68, 663.68, 0, 0, 'RD', 'RD', 'N');

-- Invoice 16 (FT, not yet numbered): Idrotermica Seriana S.n.c. di Bonetti Luca & C., sealant by lot and pumps by serial number, not yet printed.
-- Amounts: goods 440.00, taxable 440.00, VAT 96.80, total 536.80
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, Pagamento, Listino, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, PercRitAcc, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, IvaSosp, StatoInvEmail) VALUES
    (2026, 16, 'FT', '3', 'A', 0, '2026-03-31T00:00:00.000', '', 'N', 'N', '', '04', '10', '0008', 'RD', 'BASE', 'Euro', 1, 'N', 0, 0, 'N', 0, 'N', 'N', 0, 0, 440.00, 536.80, 'SEDE', 'N', 'N');
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 16, 1, 1, 'A', 'SIL-300', 'Sigillante siliconico neutro 300 ml', 'PZ', 1, 10, 6.20, 62.00, 120049, 62.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL),
    (2026, 16, 2, 2, 'A', 'POM-CIR', 'Circolatore elettronico a basso consumo', 'PZ', 1, 2, 189.00, 378.00, 731910, 378.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL);
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 16, 1, '2026-03-31T00:00:00.000', 536.80, 536.80, 0, 0, 'RD', 'RD', 'N');
INSERT INTO FattRintraccia (Anno, NumReg, RigLiv, Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, Lotto, NrProgLotto, DataReg, Qta, TipOpe) VALUES
    (2026, 16, 1, 'SIL-300', '12', '20', '0001', 'L2601A', 1, '2026-03-31T00:00:00.000', 6, 'S'),
    (2026, 16, 1, 'SIL-300', '12', '20', '0001', 'L2602B', 1, '2026-03-31T00:00:00.000', 4, 'S');
INSERT INTO FatMatr (Anno, NumRif, RigLiv, Matricola, TipOpe) VALUES
    (2026, 16, 2, 'CIR26-000107', 'S'),
    (2026, 16, 2, 'CIR26-000108', 'S');

-- Invoice 17 (FTK, not yet numbered): Edilnova Costruzioni S.p.A., an assembled boiler-room kit and its installation, not yet printed.
-- Amounts: goods 2510.00, taxable 2510.00, VAT 552.20, total 3062.20
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, Pagamento, Listino, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, PercRitAcc, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, IvaSosp, StatoInvEmail) VALUES
    (2026, 17, 'FTK', '3', 'A', 0, '2026-03-31T00:00:00.000', '', 'N', 'N', '', '04', '10', '0001', 'RD', 'BASE', 'Euro', 1, 'N', 0, 0, 'N', 0, 'N', 'N', 0, 0, 2510.00, 3062.20, 'SEDE', 'N', 'N');
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 17, 1, 1, 'A', 'KIT-CT24', 'Kit centrale termica 24 kW premontata', 'PZ', 1, 1, 2150.00, 2150.00, 4162980, 2150.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL),
    (2026, 17, 2, 2, 'A', 'SRV-MONT', 'Manodopera per installazione impianti', 'ORE', 1, 8, 45.00, 360.00, 697057, 360.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL);
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 17, 1, '2026-03-31T00:00:00.000', 3062.20, 3062.20, 0, 0, 'RD', 'RD', 'N');

-- Agents' commissions recorded when invoice 1 was printed.
INSERT INTO FattProvTes (IdTest, Agente, GruppoCli, MastroCli, ContoCli, DataDoc, FattDocumento, PreDoc, NumDoc, Moneta, Cambio, TotMerceFatt, ImportoFatt, Listino, StatoSubAge, Stato, Sospeso, Acconto, TipoCalcoloAge, TipoLiquidAge) VALUES
    (1, 'AG01', '04', '10', '0001', '2026-01-15T00:00:00.000', 'FT', 'A', 1, 'Euro', 1, 1141.00, 1422.52, 'BASE', 'N', 'N', 'N', 0, 'T', 'F');
INSERT INTO FattProvDett (IdTest, RigDet, TipoProv, Articolo, Descrizione, Qta, ScontoTot, ValUnitario, ImponProvv, ImponProvvLire, ImponProvvEuro, PercProvv, Provvigione, ProvvigioneLire, ProvvigioneEuro) VALUES
    (1, 1, 'T', NULL, 'Sul Totale merce', 1, 0, 1141.00, 1141.00, 2209284, 1141.00, 5, 57.05, 110464, 57.05);

-- ---------------------------------------------------------------------------------------------
-- Warehouse movements: opening stock, a purchase, the delivery notes and the printed invoices
INSERT INTO MovMagTes (Anno, NumReg, DataReg, FattDocumento, PreDoc, NumDoc, DataDoc, MagCausale, MagazzinoProv, MagazzinoDest, GruppoCliFor, MastroCliFor, ContoCliFor, Moneta, Cambio, ImportoSpese, AutMan, Note) VALUES
    (2026, 1, '2026-01-01T00:00:00.000', NULL, NULL, NULL, NULL, 'INV', NULL, 'SEDE', NULL, NULL, NULL, 'Euro', 1, 0, 'M', 'Inventario iniziale 2026'),
    (2026, 2, '2026-01-05T00:00:00.000', 'DDT', '', 17, '2026-01-05T00:00:00.000', 'ACQ', NULL, 'SEDE', '12', '20', '0001', 'Euro', 1, 0, 'M', 'Acquisto da fornitore'),
    (2026, 3, '2026-01-08T00:00:00.000', 'DDT', '', 1, '2026-01-08T00:00:00.000', 'VEN', 'SEDE', NULL, '04', '10', '0001', 'Euro', 1, 0, 'A', 'DDT n. 1'),
    (2026, 4, '2026-01-15T00:00:00.000', 'FT', 'A', 1, '2026-01-15T00:00:00.000', 'VEN', 'SEDE', NULL, '04', '10', '0001', 'Euro', 1, 0, 'A', 'Fattura n. 1/A'),
    (2026, 5, '2026-01-22T00:00:00.000', 'DDT', '', 2, '2026-01-22T00:00:00.000', 'VEN', 'SEDE', NULL, '04', '10', '0001', 'Euro', 1, 0, 'A', 'DDT n. 2'),
    (2026, 6, '2026-02-10T00:00:00.000', 'FTA', 'A', 3, '2026-02-10T00:00:00.000', 'VEN', 'SEDE', NULL, '04', '10', '0006', 'Euro', 1, 0, 'A', 'Fattura n. 3/A'),
    (2026, 7, '2026-03-03T00:00:00.000', 'DDT', '', 3, '2026-03-03T00:00:00.000', 'VEN', 'SEDE', NULL, '04', '10', '0001', 'Euro', 1, 0, 'A', 'DDT n. 3'),
    (2026, 8, '2026-03-05T00:00:00.000', 'DDT', '', 4, '2026-03-05T00:00:00.000', 'VEN', 'SEDE', NULL, '04', '10', '0008', 'Euro', 1, 0, 'A', 'DDT n. 4'),
    (2026, 9, '2026-03-12T00:00:00.000', 'DDT', '', 5, '2026-03-12T00:00:00.000', 'VEN', 'SEDE', NULL, '04', '10', '0001', 'Euro', 1, 0, 'A', 'DDT n. 5'),
    (2026, 10, '2026-03-17T00:00:00.000', 'DDT', '', 6, '2026-03-17T00:00:00.000', 'VEN', 'SEDE', NULL, '04', '10', '0008', 'Euro', 1, 0, 'A', 'DDT n. 6');

-- Movement lines; the lines of a delivery note name it (TipoProv "D"). The movements of delivery notes
-- 1 and 2 were re-posted at the amounts of summary invoice 2 (ValUnitDocOrig holds their own).
-- ValScarico(Lire) of an unload line is its unit unload value at cost. The opening stock and the
-- purchase load the destination warehouse their causals name.
INSERT INTO MovMagDett (Anno, NumReg, RigLiv, RigReg, RigDoc, Articolo, UM, FatCon, Qta, QtaAggMag, ValUnitario, ValTotale, ValLire, ValEuro, ValScarico, ValScaricoLire, ValUnitDocOrig, ValTotDocOrig, FlagStato, CopiaTaglia, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 1, 1, 1, NULL, 'VAL-SF12', 'PZ', 1, 150, 150, 4.80, 720.00, 1394114, 720.00, 0, 0, 0, 0, '0', 0, NULL, NULL, NULL, NULL),
    (2026, 1, 2, 2, NULL, 'TUB-MS20', 'M', 1, 1500, 1500, 1.25, 1875.00, 3630506, 1875.00, 0, 0, 0, 0, '0', 0, NULL, NULL, NULL, NULL),
    (2026, 1, 3, 3, NULL, 'RAC-PF20', 'PZ', 1, 800, 800, 2.10, 1680.00, 3252934, 1680.00, 0, 0, 0, 0, '0', 0, NULL, NULL, NULL, NULL),
    (2026, 1, 4, 4, NULL, 'POM-CIR', 'PZ', 1, 40, 40, 112.00, 4480.00, 8674490, 4480.00, 0, 0, 0, 0, '0', 0, NULL, NULL, NULL, NULL),
    (2026, 1, 5, 5, NULL, 'CAL-24K', 'PZ', 1, 15, 15, 980.00, 14700.00, 28463169, 14700.00, 0, 0, 0, 0, '0', 0, NULL, NULL, NULL, NULL),
    (2026, 1, 6, 6, NULL, 'TER-SMART', 'PZ', 1, 20, 20, 78.00, 1560.00, 3020581, 1560.00, 0, 0, 0, 0, '0', 0, NULL, NULL, NULL, NULL),
    (2026, 1, 7, 7, NULL, 'LIB-TEC', 'PZ', 1, 10, 10, 24.00, 240.00, 464705, 240.00, 0, 0, 0, 0, '0', 0, NULL, NULL, NULL, NULL),
    (2026, 2, 1, 1, NULL, 'SIL-300', 'PZ', 1, 100, 100, 3.10, 310.00, 600244, 310.00, 0, 0, 0, 0, '0', 0, NULL, NULL, NULL, NULL),
    (2026, 2, 2, 2, NULL, 'VAL-SF12', 'PZ', 1, 100, 100, 4.80, 480.00, 929410, 480.00, 0, 0, 0, 0, '0', 0, NULL, NULL, NULL, NULL),
    (2026, 3, 1, 1, 1, 'RAC-PF20', 'PZ', 1, 100, 100, 3.90, 390.00, 755145, 390.00, 2.10, 4066.17, 3.90, 390.00, '0', 0, 'D', 2026, 1, 1),
    (2026, 3, 2, 2, 2, 'TUB-MS20', 'M', 1, 150, 150, 2.35, 352.50, 682535, 352.50, 1.25, 2420.34, 2.35, 352.50, '0', 0, 'D', 2026, 1, 2),
    (2026, 4, 1, 1, 1, 'VAL-SF12', 'PZ', 1, 40, 40, 8.5000, 340.00, 658332, 340.00, 4.80, 9294.1, 0, 0, '0', 0, 'D', 2026, 1, 1),
    (2026, 4, 2, 2, 2, 'TUB-MS20', 'M', 1, 200, 200, 2.1150, 423.00, 819042, 423.00, 1.25, 2420.34, 0, 0, '0', 0, 'D', 2026, 1, 2),
    (2026, 4, 3, 3, 3, 'POM-CIR', 'PZ', 1, 2, 2, 189.0000, 378.00, 731910, 378.00, 112.00, 216862, 0, 0, '0', 0, 'D', 2026, 1, 3),
    (2026, 5, 1, 1, 1, 'CAL-24K', 'PZ', 1, 1, 1, 1450.00, 1450.00, 2807592, 1450.00, 980.00, 1897545, 1450.00, 1450.00, '0', 0, 'D', 2026, 2, 1),
    (2026, 6, 1, 1, 1, 'POM-CIR', 'PZ', 1, 10, 10, 175.0000, 1750.00, 3388473, 1750.00, 112.00, 216862.2, 0, 0, '0', 0, 'D', 2026, 3, 1),
    (2026, 6, 2, 2, 2, 'VAL-SF12', 'PZ', 1, 50, 50, 8.0000, 400.00, 774508, 400.00, 4.80, 9294.1, 0, 0, '0', 0, 'D', 2026, 3, 2),
    (2026, 7, 1, 1, 1, 'TUB-MS20', 'M', 1, 300, 300, 2.35, 705.00, 1365070, 705.00, 1.25, 2420.3366666666666, 0, 0, '0', 0, 'D', 2026, 3, 1),
    (2026, 7, 2, 2, 2, 'RAC-PF20', 'PZ', 1, 200, 200, 3.90, 780.00, 1510291, 780.00, 2.10, 4066.165, 0, 0, '0', 0, 'D', 2026, 3, 2),
    (2026, 8, 1, 1, 1, 'RAC-PF20', 'PZ', 1, 50, 50, 3.90, 195.00, 377573, 195.00, 2.10, 4066.16, 0, 0, '0', 0, 'D', 2026, 4, 1),
    (2026, 8, 2, 2, 2, 'TUB-MS20', 'M', 1, 100, 100, 2.35, 235.00, 455023, 235.00, 1.25, 2420.34, 0, 0, '0', 0, 'D', 2026, 4, 2),
    (2026, 9, 1, 1, 1, 'VAL-SF12', 'PZ', 1, 60, 60, 8.50, 510.00, 987498, 510.00, 4.80, 9294.1, 0, 0, '0', 0, 'D', 2026, 5, 1),
    (2026, 9, 2, 2, 2, 'POM-CIR', 'PZ', 1, 2, 2, 189.00, 378.00, 731910, 378.00, 112.00, 216862, 0, 0, '0', 0, 'D', 2026, 5, 2),
    (2026, 10, 1, 1, 1, 'RAC-PF20', 'PZ', 1, 70, 70, 3.90, 273.00, 528602, 273.00, 2.10, 4066.1714285714284, 0, 0, '0', 0, 'D', 2026, 6, 1),
    (2026, 10, 2, 2, 2, 'VAL-SF12', 'PZ', 1, 20, 20, 8.50, 170.00, 329166, 170.00, 4.80, 9294.1, 0, 0, '0', 0, 'D', 2026, 6, 2);

-- Lots loaded with the purchase.
INSERT INTO MovMagRintraccia (Anno, NumReg, RigLiv, Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, Lotto, NrProgLotto, DataReg, Qta, TipOpe) VALUES
    (2026, 2, 1, 'SIL-300', '12', '20', '0001', 'L2601A', 1, '2026-01-05T00:00:00.000', 60, 'C'),
    (2026, 2, 1, 'SIL-300', '12', '20', '0001', 'L2602B', 1, '2026-01-05T00:00:00.000', 40, 'C');

-- Stock progressives of 2026 after the movements above, as posting leaves them: the unloads at the
-- lines' values (ValScarico) and at cost (ValScaUC).
INSERT INTO ArticoliProg (Anno, Magazzino, Articolo, Livello1, Livello2, QtaIniziale, ValInizialeLire, ValIniziale, QtaCarico, ValCaricoLire, ValCarico, QtaScarico, ValScaricoLire, ValScarico, ValScaUCLire, ValScaUC, DataUltCarico, DataUltScarico, QtaOrdFor, QtaImpCli) VALUES
    (2026, 'SEDE', 'VAL-SF12', '~ç~', '~ç~', 150, 1394114, 720.00, 100, 929410, 480.00, 170, 2749504, 1420.00, 1579996, 816.00, '2026-01-05T00:00:00.000', '2026-03-17T00:00:00.000', 0, 0),
    (2026, 'SEDE', 'TUB-MS20', '~ç~', '~ç~', 1500, 3630506, 1875.00, 0, 0, 0, 750, 3321670, 1715.50, 1815253, 937.50, NULL, '2026-03-05T00:00:00.000', 0, 0),
    (2026, 'SEDE', 'RAC-PF20', '~ç~', '~ç~', 800, 3252934, 1680.00, 0, 0, 0, 420, 3171611, 1638.00, 1707790, 882.00, NULL, '2026-03-17T00:00:00.000', 0, 0),
    (2026, 'SEDE', 'SIL-300', '~ç~', '~ç~', 0, 0, 0, 100, 600244, 310.00, 0, 0, 0, 0, 0, '2026-01-05T00:00:00.000', NULL, 0, 0),
    (2026, 'SEDE', 'POM-CIR', '~ç~', '~ç~', 40, 8674490, 4480.00, 0, 0, 0, 14, 4852293, 2506.00, 3036071, 1568.00, NULL, '2026-03-12T00:00:00.000', 0, 0),
    (2026, 'SEDE', 'CAL-24K', '~ç~', '~ç~', 15, 28463169, 14700.00, 0, 0, 0, 1, 2807592, 1450.00, 1897545, 980.00, NULL, '2026-01-22T00:00:00.000', 0, 0),
    (2026, 'SEDE', 'TER-SMART', '~ç~', '~ç~', 20, 3020581, 1560.00, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, 0),
    (2026, 'SEDE', 'LIB-TEC', '~ç~', '~ç~', 10, 464705, 240.00, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, 0),
    (2026, 'SEDE', 'TUT-LAV', 'M', 'BLU', 10, 271078, 140.00, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, 0),
    (2026, 'SEDE', 'TUT-LAV', 'L', 'BLU', 10, 271078, 140.00, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, 0),
    (2026, 'SEDE', 'TUT-LAV', 'L', 'GRI', 6, 162647, 84.00, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, 0),
    (2026, 'SEDE', 'SCA-S3', '42', 'NER', 6, 348529, 180.00, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, 0),
    (2026, 'SEDE', 'SCA-S3', '43', 'NER', 6, 348529, 180.00, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL, 0, 0);

-- Article costs of 2026; the articles with levels per level.
INSERT INTO ArticoliCosti (Anno, Articolo, Livello1, Livello2, MedioPonderale, MedioPonderaleLire, CMPValido, CostoUltimo, CostoUltimoLire, DataCostoUltimo, QtaAcquisti, ValAcquistiLire, ValAcquisti, QtaVenduto, ValVendutoLire, ValVenduto) VALUES
    (2026, 'VAL-SF12', '~ç~', '~ç~', 4.80, 9294, 'S', 4.80, 9294, '2026-01-05T00:00:00.000', 100, 929410, 480.00, 170, 2749503, 1420.00),
    (2026, 'TUB-MS20', '~ç~', '~ç~', 1.25, 2420, 'S', 1.25, 2420, '2026-01-01T00:00:00.000', 0, 0, 0, 750, 3321671, 1715.50),
    (2026, 'RAC-PF20', '~ç~', '~ç~', 2.10, 4066, 'S', 2.10, 4066, '2026-01-01T00:00:00.000', 0, 0, 0, 420, 3171610, 1638.00),
    (2026, 'SIL-300', '~ç~', '~ç~', 3.10, 6002, 'S', 3.10, 6002, '2026-01-05T00:00:00.000', 100, 600244, 310.00, 0, 0, 0),
    (2026, 'POM-CIR', '~ç~', '~ç~', 112.00, 216862, 'S', 112.00, 216862, '2026-01-01T00:00:00.000', 0, 0, 0, 14, 4852293, 2506.00),
    (2026, 'CAL-24K', '~ç~', '~ç~', 980.00, 1897545, 'S', 980.00, 1897545, '2026-01-01T00:00:00.000', 0, 0, 0, 1, 2807592, 1450.00),
    (2026, 'TER-SMART', '~ç~', '~ç~', 78.00, 151029, 'S', 78.00, 151029, '2026-01-01T00:00:00.000', 0, 0, 0, 0, 0, 0),
    (2026, 'LIB-TEC', '~ç~', '~ç~', 24.00, 46470, 'S', 24.00, 46470, '2026-01-01T00:00:00.000', 0, 0, 0, 0, 0, 0),
    (2026, 'TUT-LAV', 'M', 'BLU', 14.00, 27108, 'S', 14.00, 27108, '2026-01-01T00:00:00.000', 0, 0, 0, 0, 0, 0),
    (2026, 'TUT-LAV', 'L', 'BLU', 14.00, 27108, 'S', 14.00, 27108, '2026-01-01T00:00:00.000', 0, 0, 0, 0, 0, 0),
    (2026, 'TUT-LAV', 'L', 'GRI', 14.00, 27108, 'S', 14.00, 27108, '2026-01-01T00:00:00.000', 0, 0, 0, 0, 0, 0),
    (2026, 'SCA-S3', '42', 'NER', 30.00, 58088, 'S', 30.00, 58088, '2026-01-01T00:00:00.000', 0, 0, 0, 0, 0, 0),
    (2026, 'SCA-S3', '43', 'NER', 30.00, 58088, 'S', 30.00, 58088, '2026-01-01T00:00:00.000', 0, 0, 0, 0, 0, 0);


-- ---------------------------------------------------------------------------------------------
-- Invoices 18 to 22 and what they post: summary invoices over delivery notes of their own, a
-- credit note, an invoice of services only and a self-billing invoice

-- Agents by weight ("P": an amount per kilogram of the invoice's weight, with a sub-agent earning
-- his own amount per kilogram) and by quantity ("Q": an amount per unit sold, from the line).
INSERT INTO Agenti (Agente, RagSoc, SubAgente, TipoCalcolo, TipoLiquid, Valuta, Provv) VALUES
    ('AG03', 'Gritti Paolo', 'AG05', 'P', 'F', 'N', 0.5),
    ('AG04', 'Locatelli Sara', NULL, 'Q', 'F', 'S', 1.5),
    ('AG05', 'Pesenti Luca', NULL, 'P', 'F', 'S', 0.2);

-- Returns to a supplier charged on an invoice: the goods leave the warehouse at the agreed price,
-- which becomes the article's last cost; the transport charged to the supplier (ImportoSpese) is
-- spread over the lines by value.
INSERT INTO MagCausali (MagCausale, Descrizione, TipoMov, CarScar, QualeProgrQta, Prov, Dest, Segno, AggMedioCar, AggMedioPon, AggCostoUlt, ValorizzScarico, AcqVen, RipartSpese, MagCausaleDiBa, MagScaricoComp) VALUES
    ('RSF', 'Reso a fornitore con addebito spese', 'N', 'S', 0, 'M', 'F', '+', 'N', 'N', 'S', 'P', 'A', 'V', NULL, NULL);

-- Price lists kept in step with the costs by posting: the purchase costs (ListDaAgg) and the
-- resellers' list, marked up by the article's Maggior (ListDaAggClie, order "A").
INSERT INTO Listini (Listino, Descrizione, Ivato, Moneta, Sconto, ScoSomSost) VALUES
    ('ACQ', 'Listino costi di acquisto', 'N', 'Euro', NULL, NULL),
    ('RIV', 'Listino rivenditori', 'N', 'Euro', NULL, NULL);

-- A customer that also supplies the company: the goods it sent back are invoiced to it (invoice 19).
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, Descrizione, RagSoc, RagSoc2, Cognome, Nome, StatoGiurid, Indirizzo, CAP, Localita, Pr, Comune, Stato, PartIva, CodFisc, Lingua, Telefono, EMail, EMail3, EMail4, EmailFat, EmailPEC, PersRiferimento, NoteFattura, Categoria, Zona, PdcClasseAttr1, PdcClasseAttr2, DicIntenti, NrPrgIntenti, DataRicComIntenti, NrDichIntenti, DataDichIntenti, FECodIPA, FETitolo, IvaCassaDisabil, MeseNoEf1, MeseNoEf2, GioMesSucc1, GioMesSucc2) VALUES
    ('04', '10', '0009', '3', 'Termotecnica Lariana S.p.A.', 'Termotecnica Lariana S.p.A.', NULL, NULL, NULL, 'G', 'Via Asiago 21', '22100', 'Como', 'CO', 'Como', 'IT', '02456780135', '02456780135', NULL, '031 265 4400', 'acquisti@termotecnicalariana.example', NULL, 'termotecnicalariana@pec.example', NULL, '4', NULL, NULL, 'IND', 'LOM', 'B', 'RIV', NULL, NULL, NULL, NULL, NULL, 'M5UXCR1', NULL, 'N', 0, 0, 0, 0);

-- Articles of the new roads; the expansion vessel is marked up by 25% in the resellers' list.
INSERT INTO Articoli (Articolo, Descrizione, ArtMag, ArtUM, ArtUMVen, FatConVen, FatConAcq, ScortaMinima, Cauzione, DistBase, Maggior, IvaAcquisti, IvaVendite, ArtClasseAttr1, GruppoForAb, MastroForAb, ContoForAb, Inattivo) VALUES
    ('RAD-AL600', 'Radiatore in alluminio 600 mm', 'S', 'PZ', 'PZ', 1, 1, 5, 'N', 'N', 0, '22', '22', 'TER', '12', '20', '0001', 'N'),
    ('VAS-EXP8', 'Vaso di espansione 8 litri', 'S', 'PZ', 'PZ', 1, 1, 5, 'N', 'N', 25, '22', '22', 'TER', '12', '20', '0001', 'N'),
    ('MIX-TERM', 'Miscelatore termostatico 3/4"', 'S', 'PZ', 'PZ', 1, 1, 5, 'N', 'N', 0, '22', '22', 'IDR', '12', '20', '0001', 'N');

INSERT INTO ArtListini (Articolo, Livello1, Livello2, Listino, DataInizio, DataFine, Prezzo) VALUES
    ('RAD-AL600', '~ç~', '~ç~', 'BASE', '2026-01-01T00:00:00.000', NULL, 52.00),
    ('RAD-AL600', '~ç~', '~ç~', 'PUBBL', '2026-01-01T00:00:00.000', NULL, 63.44),
    ('RAD-AL600', '~ç~', '~ç~', 'EXPUSD', '2026-01-01T00:00:00.000', NULL, 52.00),
    ('VAS-EXP8', '~ç~', '~ç~', 'BASE', '2026-01-01T00:00:00.000', NULL, 38.00),
    ('VAS-EXP8', '~ç~', '~ç~', 'PUBBL', '2026-01-01T00:00:00.000', NULL, 46.36),
    ('VAS-EXP8', '~ç~', '~ç~', 'EXPUSD', '2026-01-01T00:00:00.000', NULL, 38.00),
    ('MIX-TERM', '~ç~', '~ç~', 'BASE', '2026-01-01T00:00:00.000', NULL, 62.00),
    ('MIX-TERM', '~ç~', '~ç~', 'PUBBL', '2026-01-01T00:00:00.000', NULL, 75.64);
INSERT INTO ArtListini (Articolo, Livello1, Livello2, Listino, DataInizio, DataFine, Prezzo, PrezzoLire) VALUES
    ('MIX-TERM', '~ç~', '~ç~', 'ACQ', '2026-01-01T00:00:00.000', NULL, 48.00, 92941);

-- Delivery notes 21 and 22 (Great Lakes, in US dollars at the rates of their days: 1.0790 in
-- February, 1.0820 in March), summed up by invoice 18; 23 and 24 (returns to Termotecnica
-- Lariana), summed up with equal articles together by invoice 19.
INSERT INTO DdtTest (Anno, NumRif, FattDocumento, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, AnnoMovim, NumMovim) VALUES
    (2026, 21, 'DDT', '', 21, '2026-02-12T00:00:00.000', '2026-02-12T00:00:00.000', '04', '10', '0004', 2026, 101),
    (2026, 22, 'DDT', '', 22, '2026-03-06T00:00:00.000', '2026-03-06T00:00:00.000', '04', '10', '0004', 2026, 102),
    (2026, 23, 'DDT', '', 23, '2026-03-10T00:00:00.000', '2026-03-10T00:00:00.000', '04', '10', '0009', 2026, 103),
    (2026, 24, 'DDT', '', 24, '2026-03-18T00:00:00.000', '2026-03-18T00:00:00.000', '04', '10', '0009', 2026, 104);
INSERT INTO DdtDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, Qta) VALUES
    (2026, 21, 1, 1, 'A', 'RAD-AL600', 'Radiatore in alluminio 600 mm', 10),
    (2026, 22, 1, 1, 'A', 'VAS-EXP8', 'Vaso di espansione 8 litri', 5),
    (2026, 23, 1, 1, 'A', 'MIX-TERM', 'Miscelatore termostatico 3/4"', 4),
    (2026, 23, 2, 2, 'A', 'VAS-EXP8', 'Vaso di espansione 8 litri', 3),
    (2026, 24, 1, 1, 'A', 'MIX-TERM', 'Miscelatore termostatico 3/4"', 6);

-- Their movements, posted when they were issued (unload values at the average cost).
INSERT INTO MovMagTes (Anno, NumReg, DataReg, FattDocumento, PreDoc, NumDoc, DataDoc, MagCausale, MagazzinoProv, MagazzinoDest, GruppoCliFor, MastroCliFor, ContoCliFor, Moneta, Cambio, ImportoSpese, AutMan, Note) VALUES
    (2026, 101, '2026-02-12T00:00:00.000', 'DDT', '', 21, '2026-02-12T00:00:00.000', 'VEN', 'SEDE', NULL, '04', '10', '0004', 'USD', 1.0790, 0, 'A', 'DDT n. 21'),
    (2026, 102, '2026-03-06T00:00:00.000', 'DDT', '', 22, '2026-03-06T00:00:00.000', 'VEN', 'SEDE', NULL, '04', '10', '0004', 'USD', 1.0820, 0, 'A', 'DDT n. 22'),
    (2026, 103, '2026-03-10T00:00:00.000', 'DDT', '', 23, '2026-03-10T00:00:00.000', 'RSF', 'SEDE', NULL, '04', '10', '0009', 'Euro', 1, 20.00, 'A', 'DDT n. 23'),
    (2026, 104, '2026-03-18T00:00:00.000', 'DDT', '', 24, '2026-03-18T00:00:00.000', 'RSF', 'SEDE', NULL, '04', '10', '0009', 'Euro', 1, 12.00, 'A', 'DDT n. 24');
INSERT INTO MovMagDett (Anno, NumReg, RigLiv, RigReg, RigDoc, Articolo, UM, FatCon, Qta, QtaAggMag, ValUnitario, ValTotale, ValLire, ValEuro, ValScarico, ValScaricoLire, ValUnitDocOrig, ValTotDocOrig, FlagStato, CopiaTaglia, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv, ListDaAgg, ListDaAggClie) VALUES
    (2026, 101, 1, 1, 1, 'RAD-AL600', 'PZ', 1, 10, 10, 50.00, 500.00, 897248, 463.39, 31.00, 60024, 0, 0, '0', 0, 'D', 2026, 21, 1, NULL, NULL),
    (2026, 102, 1, 1, 1, 'VAS-EXP8', 'PZ', 1, 5, 5, 36.00, 180.00, 322118, 166.36, 22.00, 42598, 0, 0, '0', 0, 'D', 2026, 22, 1, NULL, NULL),
    (2026, 103, 1, 1, 1, 'MIX-TERM', 'PZ', 1, 4, 4, 55.00, 220.00, 425979, 220.00, 48.00, 92941, 0, 0, '0', 0, 'D', 2026, 23, 1, 'ACQ', NULL),
    (2026, 103, 2, 2, 2, 'VAS-EXP8', 'PZ', 1, 3, 3, 30.00, 90.00, 174264, 90.00, 22.00, 42598, 0, 0, '0', 0, 'D', 2026, 23, 2, NULL, 'RIV'),
    (2026, 104, 1, 1, 1, 'MIX-TERM', 'PZ', 1, 6, 6, 55.00, 330.00, 638969, 330.00, 48.00, 92941, 0, 0, '0', 0, 'D', 2026, 24, 1, 'ACQ', NULL);

-- Progressives and costs of the three articles: the opening stock and the unloads above.
INSERT INTO ArticoliProg (Anno, Magazzino, Articolo, Livello1, Livello2, QtaIniziale, ValInizialeLire, ValIniziale, QtaCarico, ValCaricoLire, ValCarico, QtaScarico, ValScaricoLire, ValScarico, ValScaUCLire, ValScaUC, DataUltCarico, DataUltScarico, QtaOrdFor, QtaImpCli) VALUES
    (2026, 'SEDE', 'RAD-AL600', '~ç~', '~ç~', 60, 3601462, 1860.00, 0, 0, 0, 10, 897248, 463.39, 600240, 310.00, NULL, '2026-02-12T00:00:00.000', 0, 0),
    (2026, 'SEDE', 'VAS-EXP8', '~ç~', '~ç~', 40, 1703918, 880.00, 0, 0, 0, 8, 496382, 256.36, 340784, 176.00, NULL, '2026-03-10T00:00:00.000', 0, 0),
    (2026, 'SEDE', 'MIX-TERM', '~ç~', '~ç~', 30, 2788229, 1440.00, 0, 0, 0, 10, 1064948, 550.00, 929410, 480.00, NULL, '2026-03-18T00:00:00.000', 0, 0);
INSERT INTO ArticoliCosti (Anno, Articolo, Livello1, Livello2, MedioPonderale, MedioPonderaleLire, CMPValido, CostoUltimo, CostoUltimoLire, DataCostoUltimo, QtaAcquisti, ValAcquistiLire, ValAcquisti, QtaVenduto, ValVendutoLire, ValVenduto) VALUES
    (2026, 'RAD-AL600', '~ç~', '~ç~', 31.00, 60024, 'S', 31.00, 60024, '2026-01-01T00:00:00.000', 0, 0, 0, 10, 897248, 463.39),
    (2026, 'VAS-EXP8', '~ç~', '~ç~', 22.00, 42598, 'S', 22.00, 42598, '2026-01-01T00:00:00.000', -3, -174264, -90.00, 5, 322118, 166.36),
    (2026, 'MIX-TERM', '~ç~', '~ç~', 48.00, 92941, 'S', 48.00, 92941, '2026-01-01T00:00:00.000', -10, -1064948, -550.00, 0, 0, 0);

-- Invoice 18 (FTR, not yet numbered): Great Lakes Machinery Inc., summary of delivery notes 21 and 22 in US dollars at the rate of 1.0820, agent paid by weight with a sub-agent, not yet printed.
-- Amounts in US dollars: goods 710.00, taxable 710.00, VAT 0.00, total 710.00
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, Pagamento, Listino, FEBanca, Iva, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, Peso, PercRitAcc, Agente1, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, IvaSosp, StatoInvEmail) VALUES
    (2026, 18, 'FTR', '3', 'A', 0, '2026-03-31T00:00:00.000', '', 'N', 'S', '', '04', '10', '0004', 'BB60FM', 'EXPUSD', 'BOC01', 'NI8A', 'USD', 1.0820, 'N', 0, 0, 'N', 85, 0, 'AG03', 'S', 'N', 0.5, 0, 710.00, 710.00, 'SEDE', 'N', 'N');
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 18, 1, 1, 'D', NULL, 'Rif. DDT n. 21 del 12/02/2026', NULL, NULL, 0, 0, 0, 0, 0, NULL, 'N', NULL, 'N', 'N', 'N', NULL, NULL, NULL, 'N', NULL, NULL, NULL, NULL),
    (2026, 18, 2, 2, 'A', 'RAD-AL600', 'Radiatore in alluminio 600 mm', 'PZ', 1, 10, 52.00, 520.00, 930552, 480.59, NULL, 'S', 'NI8A', 'N', 'N', 'N', '60', '10', '0003', 'N', 'D', 2026, 21, 1),
    (2026, 18, 3, 3, 'D', NULL, 'Rif. DDT n. 22 del 06/03/2026', NULL, NULL, 0, 0, 0, 0, 0, NULL, 'N', NULL, 'N', 'N', 'N', NULL, NULL, NULL, 'N', NULL, NULL, NULL, NULL),
    (2026, 18, 4, 4, 'A', 'VAS-EXP8', 'Vaso di espansione 8 litri', 'PZ', 1, 5, 38.00, 190.00, 340009, 175.60, NULL, 'S', 'NI8A', 'N', 'N', 'N', '60', '10', '0003', 'N', 'D', 2026, 22, 1);
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 18, 1, '2026-05-31T00:00:00.000', 710.00, 656.19, 0, 0, 'BB60FM', 'BB', 'N');

-- Invoice 19 (FTR, not yet numbered): Termotecnica Lariana S.p.A., summary of the returns of delivery notes 23 and 24 with equal articles summed, agent paid by quantity, not yet printed.
-- Amounts: goods 673.00, taxable 673.00, VAT 148.06, total 821.06
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, Pagamento, Listino, FEBanca, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, PercRitAcc, Agente1, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, IvaSosp, StatoInvEmail) VALUES
    (2026, 19, 'FTR', '3', 'A', 0, '2026-03-31T00:00:00.000', '', 'N', 'S', 'A', '04', '10', '0009', 'BB30', 'BASE', 'BOC01', 'Euro', 1, 'N', 0, 0, 'N', 0, 'AG04', 'S', 'N', 0, 0, 673.00, 821.06, 'SEDE', 'N', 'N');
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, PercProvv1, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 19, 1, 1, 'D', NULL, 'Rif. DDT n. 23 del 10/03/2026', NULL, NULL, 0, 0, 0, 0, 0, NULL, 'N', NULL, 'N', 'N', 'N', NULL, NULL, NULL, 'N', NULL, NULL, NULL, NULL, NULL),
    (2026, 19, 2, 2, 'D', NULL, 'Rif. DDT n. 24 del 18/03/2026', NULL, NULL, 0, 0, 0, 0, 0, NULL, 'N', NULL, 'N', 'N', 'N', NULL, NULL, NULL, 'N', NULL, NULL, NULL, NULL, NULL),
    (2026, 19, 3, 3, 'A', 'MIX-TERM', 'Miscelatore termostatico 3/4"', 'PZ', 1, 10, 58.00, 580.00, 1123037, 580.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', 1.5, 'D', NULL, NULL, NULL),
    (2026, 19, 4, 4, 'A', 'VAS-EXP8', 'Vaso di espansione 8 litri', 'PZ', 1, 3, 31.00, 93.00, 180073, 93.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', 1.5, 'D', NULL, NULL, NULL);
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 19, 1, '2026-04-30T00:00:00.000', 821.06, 821.06, 0, 0, 'BB30', 'BB', 'N');
INSERT INTO FatAccum (FatAnno, FatNumRif, FatRigDet, DdtAnno, DdtNumRif, DdtRigDet) VALUES
    (2026, 19, 3, 2026, 23, 1),
    (2026, 19, 3, 2026, 24, 1),
    (2026, 19, 4, 2026, 23, 2);

-- Invoice 20 (NC, not yet numbered): Edilnova Costruzioni S.p.A., credit note on invoice 2/A for returned goods, with its agent's commission taken back, not yet printed.
-- Amounts: goods 195.00, taxable 195.00, VAT 42.90, total 237.90
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, Pagamento, Listino, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, PercRitAcc, Agente1, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, IvaSosp, PreDocOrig, NumDocOrig, DataDocOrig, StatoInvEmail) VALUES
    (2026, 20, 'NC', '3', 'A', 0, '2026-03-30T00:00:00.000', '', 'N', 'N', '', '04', '10', '0001', 'RD', 'BASE', 'Euro', 1, 'N', 0, 0, 'N', 0, 'AG01', 'S', 'N', 5, 0, 195.00, 237.90, 'SEDE', 'N', 'A', 2, '2026-01-31T00:00:00.000', 'N');
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 20, 1, 1, 'A', 'RAC-PF20', 'Raccordo a pressare diritto 20 mm', 'PZ', 1, 50, 3.90, 195.00, 377573, 195.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0001', 'N', NULL, NULL, NULL, NULL);
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 20, 1, '2026-03-31T00:00:00.000', 237.90, 237.90, 0, 0, 'RD', 'RD', 'N');

-- Invoice 21 (FT, not yet numbered): Idrotermica Seriana S.n.c. di Bonetti Luca & C., services only (no stock line), agent paid line by line, not yet printed.
-- Amounts: goods 930.00, taxable 930.00, VAT 204.60, total 1134.60
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, Pagamento, Listino, FEBanca, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, PercRitAcc, Agente1, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, IvaSosp, StatoInvEmail) VALUES
    (2026, 21, 'FT', '3', 'A', 0, '2026-03-30T00:00:00.000', '', 'N', 'N', '', '04', '10', '0008', 'BB30', 'BASE', 'BOC01', 'Euro', 1, 'N', 0, 0, 'N', 0, 'AG02', 'S', 'N', 0, 0, 930.00, 1134.60, 'SEDE', 'N', 'N');
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, PercProvv1, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 21, 1, 1, 'A', 'SRV-MONT', 'Manodopera per installazione impianti', 'ORE', 1, 16, 45.00, 720.00, 1394114, 720.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0002', 'N', 3, NULL, NULL, NULL, NULL),
    (2026, 21, 2, 2, 'A', 'SRV-CONS', 'Consulenza tecnica e progettazione impianti', 'ORE', 1, 3, 70.00, 210.00, 406617, 210.00, NULL, 'S', '22', 'N', 'N', 'N', '60', '10', '0002', 'N', 3, NULL, NULL, NULL, NULL);
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 21, 1, '2026-04-30T00:00:00.000', 1134.60, 1134.60, 0, 0, 'BB30', 'BB', 'N');

-- Invoice 22 (AF, not yet numbered): Ferri Paolo, self-billing: the company buys the engineer's
-- consultancy on the Treviglio site and, as the buyer, issues the invoice on his behalf (fixed
-- note N04). The seller is the professional: he charges the INARCASSA contribution, 4% of his fee
-- (TC04, not itself subject to withholding), and the company withholds 20% of the fee as his
-- withholding agent (RT01, payment reason A), paying him the rest by bank transfer. Not yet printed.
-- Amounts: goods 840.00, taxable 873.60, VAT 192.19, total 1065.79, withholding 168.00, to pay 897.79
INSERT INTO FatTest (Anno, NumRif, FattDocumento, Tipo, PreDoc, NumDoc, DataRif, Stato, FattAccomp, Riepilogativa, RagDDT, GruppoCli, MastroCli, ContoCli, Pagamento, Listino, FEBanca, Moneta, Cambio, PrezziIvati, Acconto, Abbuono, Bolli, PercRitAcc, TipoProvv, TipoProvv2, PercProvv1, PercProvv2, TotMerce, TotDocum, MagazzProv, NumNota1, IvaSosp, StatoInvEmail) VALUES
    (2026, 22, 'AF', '2', 'AF', 0, '2026-03-30T00:00:00.000', '', 'N', 'N', '', '12', '20', '0002', 'BB30', 'ACQ', 'FOR01', 'Euro', 1, 'N', 0, 0, 'N', 20, 'N', 'N', 0, 0, 840.00, 1065.79, 'SEDE', 'N04', 'N', 'N');
INSERT INTO FatDett (Anno, NumRif, RigLiv, RigDet, TipoRiga, Articolo, Descrizione, UM, FatCon, Qta, ValUnitario, ValTotale, ValLire, ValEuro, ScontoTot, FlScontoPag, Iva, Omaggio, SoggRitAcc, Promozione, GruppoVen, MastroVen, ContoVen, BeneUsato, TipoProv, AnnoRifProv, NumRifProv, RigaRifProv) VALUES
    (2026, 22, 1, 1, 'A', 'SRV-CONS', 'Consulenza tecnica e progettazione impianti', 'ORE', 1, 12, 70.00, 840.00, 1626467, 840.00, NULL, 'S', '22', 'N', 'S', 'N', '70', '10', '0001', 'N', NULL, NULL, NULL, NULL),
    (2026, 22, 2, 2, 'D', NULL, 'Progetto dell''impianto idrico-sanitario del cantiere di Treviglio', NULL, NULL, 0, 0, 0, 0, 0, NULL, 'N', NULL, 'N', 'N', 'N', NULL, NULL, NULL, 'N', NULL, NULL, NULL, NULL);
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, TipoAddebito, Percentuale, Importo, ImportoMin, ImportoMax, SoggRitAcc, CassaPrev, Gruppo, Mastro, Conto) VALUES
    (2026, 22, 1, 'CASSA', '22', 'P', 4, 33.60, 0, 0, 'N', 'S', '70', '10', '0002');
INSERT INTO FatScadenze (Anno, NumRif, Rata, DataScad, Importo, ImportoEuro, ScontoPagAnt, PenPagRit, CodPag, PagTipo, StDatRifPag) VALUES
    (2026, 22, 1, '2026-04-30T00:00:00.000', 897.79, 897.79, 0, 0, 'BB30', 'BB', 'N');

-- Description lines ("D") print through their note above, as the line entry keeps them: the text
-- also in NotaSopra, to be printed (NotaSopraStamp "S"), and DescPers1 "NS", printed but not
-- carried into the electronic invoice.
UPDATE FatDett SET NotaSopra = Descrizione, NotaSopraStamp = 'S', NotaSottoStamp = 'N', DescPers1 = 'NS' WHERE TipoRiga = 'D';
